-- Staged voucher, header and footer: the voucher columns the stager reads for the amount in words, the QR data and
-- the payment form; the observation lines of a voucher with their kinds ('EN' header, 'PP' footer, 'OC' other
-- concepts with their amounts and trip); the currencies and their daily exchange rates.
ALTER TABLE dbo.V_MV_CPTE ADD IMPORTE money NULL
GO
ALTER TABLE dbo.V_MV_CPTE ADD CODCPTEAFIP int NULL
GO
ALTER TABLE dbo.V_MV_CPTE ADD DOCUMENTOTIPO varchar(4) NULL
GO
ALTER TABLE dbo.V_MV_CPTE ADD DOCUMENTONUMERO varchar(20) NULL
GO
UPDATE V_MV_CPTE SET IMPORTE = TOTAL
GO
-- The kind of an observation is TIPO_OBS, as the suite's view names it.
ALTER TABLE dbo.V_MV_CPTE_Observ ADD TIPO_OBS varchar(2) NULL
GO
UPDATE V_MV_CPTE_Observ SET TIPO_OBS = TIPO
GO
ALTER TABLE dbo.V_MV_CPTE_Observ DROP COLUMN TIPO
GO
ALTER TABLE dbo.V_MV_CPTE_Observ ADD IMPORTE money NULL
GO
ALTER TABLE dbo.V_MV_CPTE_Observ ADD IMPORTE_S_IVA money NULL
GO
ALTER TABLE dbo.V_MV_CPTE_Observ ADD FECHAVJ datetime NULL
GO
ALTER TABLE dbo.V_MV_CPTE_Observ ADD NROVIAJE varchar(20) NULL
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
