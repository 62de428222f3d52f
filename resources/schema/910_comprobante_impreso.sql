-- Staged voucher, header and footer: the voucher columns the stager reads for the amount in words, the QR data and
-- the payment form; the observation lines of a voucher with their kinds ('EN' header, 'PP' footer, 'OC' other
-- concepts with their amounts and trip); the currencies and their daily exchange rates. The voucher columns are made
-- with V_MV_CPTE; the demo vouchers' amount is their total.
UPDATE V_MV_CPTE SET IMPORTE = TOTAL
GO
-- Currencies: code right-justified to four ('   2').
CREATE TABLE dbo.TA_MONEDAS (
    Codigo varchar(4) NOT NULL CONSTRAINT PK_TA_MONEDAS PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
-- Exchange rates: one row per quotation, a rate column per currency (MONEDA followed by its code).
CREATE TABLE dbo.TA_COTIZACION (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_TA_COTIZACION PRIMARY KEY,
    FECHA_HORA datetime NOT NULL,
    MONEDA2 money NULL,
    MONEDA3 money NULL
)
GO
INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'Pesos')
INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'Dólares')
INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   3', 'Euros')
GO
-- Demo: an electronic invoice of letter A in dollars (its CAE, the day's exchange rate), with a header observation,
-- three other concepts and a footer; the payment form of business unit 1, the company logo centred on invoices,
-- and the folder of the electronic-invoice forms (under the report files).
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, MONEDA, OBSERVACIONES, IMPORTE, CODCPTEAFIP, DOCUMENTOTIPO, DOCUMENTONUMERO)
    VALUES ('  FC', '000300000045A', 0, '0003', '00000045', 'A', '20261201', '   1', '   2051', 'Agroexport Paraná S.A.', '30-70811222-4', '1', 1020.30, 214.26, 1234.56, '   2', 'Fletes de noviembre', 1234.56, 1, '80', '30-70811222-4')
INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE, VTO_CAE)
    VALUES ('  FC', '000300000045A', '20261201', '76123456789012', '20261211')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION)
    VALUES ('  FC', '000300000045A', 0, 'EN', 1, 'Entrega en depósito de O''Higgins 1520, Rosario')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION, IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE)
    VALUES ('  FC', '000300000045A', 0, 'OC', 2, 'Flete Rosario - Santa Fe', 605.00, 500.00, '20261118', 'V-1021')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION, IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE)
    VALUES ('  FC', '000300000045A', 0, 'OC', 3, 'Seguro de carga del chofer D''Angelo', 363.00, 300.00, '20261118', 'V-1021')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION, IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE)
    VALUES ('  FC', '000300000045A', 0, 'OC', 4, 'Peaje autopista Rosario - Córdoba', 266.56, 220.30, '20261125', 'V-1034')
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, RENGLON, OBSERVACION)
    VALUES ('  FC', '000300000045A', 0, 'PP', 5, 'Pago a 30 días de la fecha de factura')
INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES ('20261201 10:00', 1050.50, 1210.75)
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'FORMADEPAGO_UN_1', '', 'Transferencia bancaria a 30 días')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RUTAIMAGENES', 'Imagenes/')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PRINTLOGO_FC_NC_ND', 'SI')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RUTA_FORMULARIOS_EFACTURA', 'efactura')
GO
