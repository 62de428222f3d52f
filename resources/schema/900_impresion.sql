-- Voucher printing: the per-workstation staging tables every printed voucher is rendered from, the report table,
-- the printer settings per voucher type and letter, and the suite's voucher views this module reads (tables here).
-- Voucher types are stored right-justified with blanks to four characters (' FCC'), as everywhere.
-- Staged rows of a voucher, keyed by the workstation (MACHINE|USER, upper case, at most 50 characters) in Usuario;
-- they print in ID order.
CREATE TABLE dbo.AUX_MV_CPTE (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_AUX_MV_CPTE PRIMARY KEY,
    Usuario varchar(50) NULL,
    TC varchar(4) NULL,
    IdComprobante varchar(13) NULL,
    IdComplemento varchar(10) NULL,
    Tipo varchar(2) NULL,
    Seccion varchar(max) NULL,
    Encabezado varchar(max) NULL,
    PieDePagina varchar(max) NULL,
    FormaDePago varchar(255) NULL,
    IMPORTEENLETRAS varchar(500) NULL,
    COLUMNA1 varchar(255) NULL,
    COLUMNA2 varchar(max) NULL,
    COLUMNA3 varchar(255) NULL,
    COLUMNA4 varchar(255) NULL,
    COLUMNA5 varchar(255) NULL,
    COLUMNA6 varchar(255) NULL,
    COLUMNA7 varchar(255) NULL,
    COLUMNA8 varchar(255) NULL,
    COLUMNA9 varchar(255) NULL,
    COLUMNA10 varchar(255) NULL,
    COLUMNA11 varchar(255) NULL,
    COLUMNA12 varchar(255) NULL,
    COLUMNA13 varchar(255) NULL,
    COLUMNA14 varchar(255) NULL,
    COLUMNA15 varchar(255) NULL,
    COLUMNA16 varchar(255) NULL,
    COLUMNA17 varchar(255) NULL,
    CANTIDAD_ORIGEN decimal(18,4) NULL,
    IDARTICULO varchar(30) NULL,
    -- The copy a row belongs to (1 for the first; copies 2 to n repeat its rows).
    COPIA int NULL CONSTRAINT DF_AUX_MV_CPTE_COPIA DEFAULT (1)
)
GO
CREATE INDEX IX_AUX_MV_CPTE_USUARIO ON dbo.AUX_MV_CPTE (Usuario, TC, IdComprobante)
GO
-- The electronic-voucher QR data and logo of a staged voucher: one row per voucher, whatever workstation staged it.
CREATE TABLE dbo.AUX_MV_CPTEQR (
    Usuario varchar(50) NULL,
    TC varchar(4) NOT NULL,
    IdComprobante varchar(13) NOT NULL,
    muestra_logo varchar(2) NULL,
    QR_AFIP varbinary(max) NULL,
    IMG_AFIP varbinary(max) NULL,
    LOGO_EMPRESA varbinary(max) NULL,
    CONSTRAINT PK_AUX_MV_CPTEQR PRIMARY KEY (TC, IdComprobante)
)
GO
-- Report files by report key: a base code (FC-A), a workstation's own key (MACHINE|USER|FC-A) or a payment-order
-- key; Archivo to Archivo4 are the files of copies 1 to 4.
CREATE TABLE dbo.TA_REPORTES (
    NOMBRE varchar(150) NOT NULL CONSTRAINT PK_TA_REPORTES PRIMARY KEY,
    DESCRIPCION varchar(100) NULL,
    Archivo varchar(255) NULL,
    Archivo2 varchar(255) NULL,
    Archivo3 varchar(255) NULL,
    Archivo4 varchar(255) NULL
)
GO
-- Printer, copies, lines and default destination of a voucher type and letter, for one workstation (USUARIO
-- MACHINE|USER) or for all (USUARIO NULL).
CREATE TABLE dbo.TA_CONFIG_IMP_CPTE (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_TA_CONFIG_IMP_CPTE PRIMARY KEY,
    TC varchar(4) NOT NULL,
    LETRA varchar(1) NOT NULL,
    USUARIO varchar(100) NULL,
    impresora varchar(255) NULL,
    CantCopias varchar(10) NULL,
    CantLineas varchar(10) NULL,
    DestinoDefault varchar(50) NULL
)
GO
-- Voucher headers of the suite (sales, purchases, stock, orders): one row per voucher.
CREATE TABLE dbo.V_MV_CPTE (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CPTE PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CPTE_IDCOMPLEMENTO DEFAULT (0),
    SUCURSAL varchar(4) NULL,
    NUMERO varchar(8) NULL,
    LETRA varchar(1) NULL,
    FECHA datetime NULL,
    UNEGOCIO varchar(4) NULL,
    CODIGO varchar(10) NULL,
    RAZON_SOCIAL varchar(100) NULL,
    CUIT varchar(13) NULL,
    CONDIVA varchar(4) NULL,
    NETO money NULL,
    IVA money NULL,
    TOTAL money NULL,
    MONEDA varchar(4) NULL,
    OBSERVACIONES varchar(255) NULL,
    -- The amount (the staging's amount in words, receipts), the electronic voucher's code and the customer's document.
    IMPORTE money NULL,
    CODCPTEAFIP int NULL,
    DOCUMENTOTIPO varchar(4) NULL,
    DOCUMENTONUMERO varchar(20) NULL,
    -- The voucher it was made from.
    ComprobanteOrigen varchar(13) NULL,
    TcOrigen varchar(4) NULL,
    -- Withholdings and discount.
    RetGan_Importe money NULL,
    RetIVA_importe money NULL,
    RETIBR_Importe money NULL,
    ImpDescuento1 money NULL,
    retsuss_importe money NULL,
    -- Kitchen tickets: table number, waiter, customer's name.
    transporte varchar(50) NULL,
    IdVendedor varchar(4) NULL,
    Nombre varchar(100) NULL,
    -- HTML ledger reports: account, user, annulled.
    CUENTA varchar(15) NULL,
    USUARIO varchar(50) NULL,
    ANULADA bit NULL,
    CONSTRAINT UQ_V_MV_CPTE UNIQUE (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
)
GO
-- The sales report of a period.
CREATE INDEX IX_V_MV_CPTE_FECHA ON dbo.V_MV_CPTE (FECHA)
GO
-- Purchase vouchers: the headers whose type belongs to the purchases system.
CREATE VIEW dbo.C_MV_CPTE AS
    SELECT v.* FROM V_MV_CPTE v
     WHERE EXISTS (SELECT 1 FROM V_TA_CPTE t WHERE t.CODIGO = v.TC AND t.SISTEMA = 'COMPRAS')
GO
-- Electronic vouchers: the authorisation of each one and its date.
CREATE TABLE dbo.V_MV_CPTE_ELECTRONICOS (
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    Fecha_CPTE datetime NULL,
    CAE varchar(20) NULL,
    VTO_CAE datetime NULL,
    CONSTRAINT PK_V_MV_CPTE_ELECTRONICOS PRIMARY KEY (TC, IDCOMPROBANTE)
)
GO
-- Observations of a voucher: TIPO_OBS (as the suite's view names the kind) 'EN' header, 'PP' footer, 'OC' other
-- concepts with their amounts and trip; RENGLON orders them.
CREATE TABLE dbo.V_MV_CPTE_Observ (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CPTE_Observ PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CPTE_Observ_IDCOMPLEMENTO DEFAULT (0),
    RENGLON int NULL,
    OBSERVACION varchar(255) NULL,
    TIPO_OBS varchar(2) NULL,
    IMPORTE money NULL,
    IMPORTE_S_IVA money NULL,
    FECHAVJ datetime NULL,
    NROVIAJE varchar(20) NULL
)
GO
-- Stock movements (inventory vouchers).
CREATE TABLE dbo.V_MV_STOCK (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_STOCK PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    FECHA datetime NULL,
    DEPOSITO varchar(4) NULL,
    ARTICULO varchar(30) NULL,
    CANTIDAD decimal(18,4) NULL
)
GO
-- Receipts applied to documents: the document paid (tc_origen and the _origen columns) and the receipt (tc,
-- sucursal, numero, letra).
CREATE TABLE dbo.MV_APLICACION (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_MV_APLICACION PRIMARY KEY,
    tc varchar(4) NOT NULL,
    sucursal varchar(4) NOT NULL,
    numero varchar(8) NOT NULL,
    letra varchar(1) NOT NULL,
    tc_origen varchar(4) NULL,
    sucursal_origen varchar(4) NULL,
    numero_origen varchar(8) NULL,
    letra_origen varchar(1) NULL,
    importe money NULL,
    -- The applied document (TCO_ORIGEN and IDCOMPROBANTE_ORIGEN beside its parts), its account, the voucher under
    -- whose print it is listed (TC_PRINT, IDCOMPROBANTE_PRINT) and the receipt's own identity.
    CUENTA varchar(15) NULL,
    TCO_ORIGEN varchar(4) NULL,
    IDCOMPROBANTE_ORIGEN varchar(13) NULL,
    TC_PRINT varchar(4) NULL,
    IDCOMPROBANTE_PRINT varchar(13) NULL,
    IDCOMPROBANTE varchar(13) NULL
)
GO
-- Demo: a workshop invoice of supplier 1003 (repairs of vehicle JHU604), posted in the purchases subdiary to the
-- vehicle's cost centre, and the general printer rows of cash movements and workshop invoices.
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TITULO, MEDIODEPAGO, CAJAYBANCO) VALUES ('2', 'PASIVO', NULL, 1, NULL, 0)
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TITULO, MEDIODEPAGO, CAJAYBANCO) VALUES ('211001', 'Proveedores', 'PROV', 0, NULL, 0)
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('COM', 'Subdiario de compras')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES (' FCC', 'COM')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, MODIFICANUMERACION, LETRAS, UNEGOCIO)
    VALUES (' FCC', 1, 'Factura de compra', 'COMPRAS', 'SI', 'SI', 'ABC', NULL)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, MONEDA, OBSERVACIONES)
    VALUES (' FCC', '000300001234A', 0, '0003', '00001234', 'A', '20260316', '   1', '   1003', 'Taller Diesel Santo Tomé', '20-22334455-6', '1', 100000.00, 21000.00, 121000.00, '   1', 'Reparación de frenos JHU604')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION)
    VALUES (' FCC', '000300001234A', 0, 'EN', 1, 'Orden de trabajo 5521: cambio de pastillas y discos')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION)
    VALUES (' FCC', '000300001234A', 0, 'PP', 2, 'Garantía de 90 días sobre la mano de obra')
INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, FECHAHORA_GRABACION, CABCUENTA, CABNOMBRE, CABCUIT, LIVA_SUC, LIVA_NRO, LIVA_LET, LIVA_TC, LIVA_TOTAL, LIVA_IMPNETOGRAV, LIVA_IMPIVA, LIVA_ALICIVA)
    VALUES ('20260316', 3, 1, '211001', 1, 121000.00, '20260316', 'H', 121000.00, 2026, ' FCC', '0003', '00001234', 'A', 'COM', 'Taller Diesel Santo Tomé', '   1', 1, '', '   1', '   1', 'ADMIN', '16/03/2026 11:30:00', '   1003', 'Taller Diesel Santo Tomé', '20-22334455-6', '0003', '00001234', 'A', ' FCC', 121000.00, 100000.00, 21000.00, 21)
INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, FECHAHORA_GRABACION)
    VALUES ('20260316', 3, 1, '422003', 2, 121000.00, '20260316', 'D', 121000.00, 2026, ' FCC', '0003', '00001234', 'A', 'COM', 'Reparación de frenos JHU604', '   1', 1, '', '   1', '   1', 'ADMIN', '16/03/2026 11:30:00')
INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO, FECHAHORA_GRABACION)
    VALUES ('20260316', 3, 1, '422003', 2, 'D', 121000.00, 2026, 'COM', 'V  1', '   1', '   1', '16/03/2026 11:30:00')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES (' CJA', 'X', NULL, '', '1', '0', 'Pantalla')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES (' FCC', 'A', NULL, '', '1', '0', 'Pantalla')
GO
