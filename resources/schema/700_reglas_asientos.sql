-- Ledger rules: summary entries of the subdiaries, the subdiary printout's staging rows, fixed assets and their
-- events, the accounts' additional data, and the columns the rules read of the chart of accounts and the voucher
-- types. Columns are added only where no other script has added them.
CREATE TABLE dbo.MV_CONTROL_AS_RES (
    SUBDIARIO varchar(3) NOT NULL,
    PERIODO int NOT NULL,
    ID int NOT NULL,
    FECHA_DESDE datetime NULL,
    FECHA_HASTA datetime NULL,
    ANULADO bit NULL CONSTRAINT DF_MV_CONTROL_AS_RES_ANULADO DEFAULT (0)
)
GO
CREATE INDEX IX_MV_CONTROL_AS_RES ON dbo.MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID)
GO
-- One row per pair of lines of a staged entry, per application user; ID keeps the order they were staged in.
CREATE TABLE dbo.AUX_SUBDIARIOS (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_AUX_SUBDIARIOS PRIMARY KEY,
    USUARIO varchar(50) NOT NULL,
    PERIODO int NULL,
    MES_OPERATIVO int NULL,
    [NUMERO ASIENTO] int NULL,
    FECHA varchar(20) NULL,
    TC varchar(4) NULL,
    SUCURSAL varchar(4) NULL,
    NUMERO varchar(8) NULL,
    LETRA varchar(1) NULL,
    CABIMPORTE decimal(18,4) NULL,
    CONCEPTO varchar(254) NULL,
    CUENTA_D varchar(15) NULL,
    DESCRIPCION_D varchar(100) NULL,
    IMPORTE_D decimal(18,4) NULL,
    CUENTA_H varchar(15) NULL,
    DESCRIPCION_H varchar(100) NULL,
    IMPORTE_H decimal(18,4) NULL
)
GO
CREATE INDEX IX_AUX_SUBDIARIOS_USUARIO ON dbo.AUX_SUBDIARIOS (USUARIO)
GO
CREATE TABLE dbo.MA_BIENES (
    CODIGO varchar(10) NOT NULL CONSTRAINT PK_MA_BIENES PRIMARY KEY,
    DESCRIPCION varchar(100) NULL,
    CUENTA varchar(15) NULL,
    FECHA_ALTA datetime NULL
)
GO
-- Events of a fixed asset, numbered per asset; the asset's code as a number.
CREATE TABLE dbo.MA_BIENES_novedades (
    CODIGO int NOT NULL,
    ID int NOT NULL,
    FECHA datetime NULL,
    DETALLE varchar(100) NULL,
    CONSTRAINT PK_MA_BIENES_novedades PRIMARY KEY (CODIGO, ID)
)
GO
CREATE TABLE dbo.MA_CUENTASADIC (
    CODIGO varchar(15) NOT NULL CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY,
    OBSERVACIONES varchar(254) NULL
)
GO
-- The current fiscal year and the company's VAT condition (1: Responsable Inscripto), when not set already.
IF NOT EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO')
    INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PERIODO', CAST(YEAR(GETDATE()) AS varchar(4)))
IF NOT EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVA')
    INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CONDIVA', '1')
INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA, FECHA_ALTA) VALUES ('00001', 'Camion Scania R450', '141001', DATEFROMPARTS(YEAR(GETDATE()) - 1, 3, 1))
INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA, FECHA_ALTA) VALUES ('00002', 'Semirremolque Helvetica', '141001', DATEFROMPARTS(YEAR(GETDATE()) - 1, 3, 1))
INSERT INTO MA_BIENES_novedades (CODIGO, ID, FECHA, DETALLE) VALUES (1, 1, DATEFROMPARTS(YEAR(GETDATE()), 2, 10), 'Cambio de motor')
INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, FECHA_DESDE, FECHA_HASTA, ANULADO)
    VALUES ('CAJ', YEAR(GETDATE()), 1, DATEFROMPARTS(YEAR(GETDATE()), 1, 1), DATEFROMPARTS(YEAR(GETDATE()), 1, 31), 0)
GO
