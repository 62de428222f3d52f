-- Voucher numbering: talonarios (receipt books) per voucher type, the used-number control table, subdiaries,
-- the cost-centre lines of journal entries and the withholding accounts.
-- Voucher types are stored right-justified with blanks to four characters (' CJA') in every table here.
-- A talonario keeps, per voucher letter, its branch, the number for its next voucher, its range and its expiry
-- (dd/mm/yyyy, blank for none). EXTERNO and MODIFICANUMERACION are boolean texts (SI/NO).
CREATE TABLE dbo.V_TA_CPTE (
    CODIGO varchar(4) NOT NULL,
    TALONARIO int NOT NULL,
    DESCRIPCION varchar(50) NULL,
    SISTEMA varchar(20) NULL,
    EXTERNO varchar(5) NULL,
    MODIFICANUMERACION varchar(5) NULL,
    LETRAS varchar(7) NULL,
    UNEGOCIO varchar(4) NULL,
    A_SUC_DEFAULT int NULL,
    A_ULTIMO_NRO int NULL,
    A_NRO_DESDE int NULL,
    A_NRO_HASTA int NULL,
    VENCEA varchar(10) NULL,
    B_SUC_DEFAULT int NULL,
    B_ULTIMO_NRO int NULL,
    B_NRO_DESDE int NULL,
    B_NRO_HASTA int NULL,
    VENCEB varchar(10) NULL,
    C_SUC_DEFAULT int NULL,
    C_ULTIMO_NRO int NULL,
    C_NRO_DESDE int NULL,
    C_NRO_HASTA int NULL,
    VENCEC varchar(10) NULL,
    E_SUC_DEFAULT int NULL,
    E_ULTIMO_NRO int NULL,
    E_NRO_DESDE int NULL,
    E_NRO_HASTA int NULL,
    VENCEE varchar(10) NULL,
    R_SUC_DEFAULT int NULL,
    R_ULTIMO_NRO int NULL,
    R_NRO_DESDE int NULL,
    R_NRO_HASTA int NULL,
    VENCER varchar(10) NULL,
    X_SUC_DEFAULT int NULL,
    X_ULTIMO_NRO int NULL,
    X_NRO_DESDE int NULL,
    X_NRO_HASTA int NULL,
    VENCEX varchar(10) NULL,
    M_SUC_DEFAULT int NULL,
    M_ULTIMO_NRO int NULL,
    M_NRO_DESDE int NULL,
    M_NRO_HASTA int NULL,
    VENCEM varchar(10) NULL,
    FECHAHORA_MODIFICACION datetime NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (CODIGO, TALONARIO)
)
GO
-- Talonarios of other systems of the suite, looked up when V_TA_CPTE does not show one: branch and numbering
-- position of each letter.
CREATE TABLE dbo.TA_COMPROBANTES (
    CODIGO varchar(4) NOT NULL,
    SISTEMA varchar(20) NOT NULL,
    TALONARIO int NOT NULL,
    DESCRIPCION varchar(50) NULL,
    A_SUC_DEFAULT int NULL,
    A_ULTIMO_NRO int NULL,
    B_SUC_DEFAULT int NULL,
    B_ULTIMO_NRO int NULL,
    C_SUC_DEFAULT int NULL,
    C_ULTIMO_NRO int NULL,
    E_SUC_DEFAULT int NULL,
    E_ULTIMO_NRO int NULL,
    R_SUC_DEFAULT int NULL,
    R_ULTIMO_NRO int NULL,
    X_SUC_DEFAULT int NULL,
    X_ULTIMO_NRO int NULL,
    M_SUC_DEFAULT int NULL,
    M_ULTIMO_NRO int NULL,
    FECHAHORA_MODIFICACION datetime NULL,
    -- The letters a type of another system uses, whether its numbers move on over a duplicate, and each letter's
    -- range.
    LETRAS varchar(7) NULL,
    MODIFICANUMERACION varchar(5) NULL,
    A_NRO_DESDE int NULL,
    A_NRO_HASTA int NULL,
    B_NRO_DESDE int NULL,
    B_NRO_HASTA int NULL,
    C_NRO_DESDE int NULL,
    C_NRO_HASTA int NULL,
    E_NRO_DESDE int NULL,
    E_NRO_HASTA int NULL,
    R_NRO_DESDE int NULL,
    R_NRO_HASTA int NULL,
    X_NRO_DESDE int NULL,
    X_NRO_HASTA int NULL,
    M_NRO_DESDE int NULL,
    M_NRO_HASTA int NULL,
    CONSTRAINT PK_TA_COMPROBANTES PRIMARY KEY (CODIGO, SISTEMA, TALONARIO)
)
GO
CREATE VIEW dbo.VT_TA_CPTE AS SELECT * FROM V_TA_CPTE
GO
-- Numbers recorded as used. The key makes a second workstation saving the same number fail with a duplicate key,
-- on which it renumbers.
CREATE TABLE dbo.V_MV_CTROL_CPTE (
    TC varchar(4) NOT NULL,
    SUCURSAL varchar(4) NOT NULL,
    NUMERO varchar(8) NOT NULL,
    LETRA varchar(1) NOT NULL,
    CONSTRAINT PK_V_MV_CTROL_CPTE PRIMARY KEY (TC, SUCURSAL, NUMERO, LETRA)
)
GO
CREATE TABLE dbo.MA_SUBDIARIOS (
    CODIGO varchar(3) NOT NULL CONSTRAINT PK_MA_SUBDIARIOS PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- The subdiary in which vouchers of a type are posted.
CREATE TABLE dbo.MA_SUBDIARIOSCOMPROBANTES (
    TC varchar(4) NOT NULL CONSTRAINT PK_MA_SUBDIARIOSCOMPROBANTES PRIMARY KEY,
    SUBDIARIO varchar(3) NULL
)
GO
-- Cost-centre lines of journal entries, numbered with their entry.
CREATE TABLE dbo.MV_ASIENTOSCCOSTO (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_MV_ASIENTOSCCOSTO PRIMARY KEY,
    FECHA datetime NULL,
    MES_OPERATIVO int NULL,
    [NUMERO ASIENTO] int NULL,
    CUENTA varchar(15) NULL,
    SECUENCIA int NULL,
    [DEBE-HABER] varchar(1) NULL,
    IMPORTE money NULL,
    PERIODO int NULL,
    TIPO_REG varchar(3) NULL,
    CCOSTO varchar(10) NULL,
    MONEDA varchar(4) NULL,
    UNEGOCIO varchar(4) NULL,
    FECHAHORA_GRABACION datetime NULL
)
GO
CREATE INDEX IX_MV_ASIENTOS_COMPROBANTE ON dbo.MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO)
GO
CREATE INDEX IX_MV_ASIENTOSCCOSTO_NUMERO ON dbo.MV_ASIENTOSCCOSTO (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO])
GO
-- Withholding and discount accounts of receipts (CB_) and payments (PG_), with shared fallbacks (CFI_).
CREATE TABLE dbo.TA_CUENTASIVA (
    CB_RETIVA varchar(15) NULL,
    CB_RETGAN varchar(15) NULL,
    CB_RETIB varchar(15) NULL,
    CB_DESCUENTO varchar(15) NULL,
    PG_RETIVA varchar(15) NULL,
    PG_RETGAN varchar(15) NULL,
    PG_RETIB varchar(15) NULL,
    PG_DESCUENTO varchar(15) NULL,
    CFI_RETPERC varchar(15) NULL,
    CFI_RETIGAN varchar(15) NULL,
    CFI_RETIBTOS varchar(15) NULL
)
GO
-- Demo numbering: cash movements (CJA) number from one talonario of letter X, branch 0001, for every business
-- unit, and are posted in the cash subdiary.
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, MODIFICANUMERACION, LETRAS, UNEGOCIO,
    X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA, VENCEX)
    VALUES (' CJA', 1, 'Movimiento de caja', 'CONTABLE', 'NO', 'NO', 'X', NULL, 1, 1, 1, 99999999, '')
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('CAJ', 'Subdiario de caja')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES (' CJA', 'CAJ')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR)
    VALUES ('DATOS', 'FECHAOPERDESDE', '01/01/' + CAST(YEAR(GETDATE()) - 1 AS varchar(4)))
-- A new cash expense is paid from the cash account (its optional code) unless the operator types another.
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'MEDIODEPAGOCONTADO', 'CAJA')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_CAPITULO', '1')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_SUBCAPITULO', '1')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_RUBRO', '1')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_SUBRUBRO', '0')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_CUENTA', '3')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DIGITOS_SUBCUENTA', '0')
GO
