-- HTML ledger reports: what the sales-voucher report reads of the suite's vouchers (account, name, seller, amount,
-- user and annulled flag of each voucher; the item lines; the currencies). Each addition is guarded, as other
-- scripts of the suite may bring the same columns and tables.
IF COL_LENGTH('V_MV_CPTE', 'CUENTA') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD CUENTA varchar(15) NULL
IF COL_LENGTH('V_MV_CPTE', 'NOMBRE') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD NOMBRE varchar(100) NULL
IF COL_LENGTH('V_MV_CPTE', 'IDVENDEDOR') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD IDVENDEDOR varchar(4) NULL
IF COL_LENGTH('V_MV_CPTE', 'IMPORTE') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD IMPORTE money NULL
IF COL_LENGTH('V_MV_CPTE', 'USUARIO') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD USUARIO varchar(50) NULL
IF COL_LENGTH('V_MV_CPTE', 'ANULADA') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD ANULADA bit NULL
GO
-- Item lines of a voucher.
IF OBJECT_ID('V_MV_CpteInsumos') IS NULL
CREATE TABLE dbo.V_MV_CpteInsumos (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CpteInsumos PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CpteInsumos_IDCOMPLEMENTO DEFAULT (0),
    RENGLON int NULL,
    IDARTICULO varchar(30) NULL,
    DESCRIPCION varchar(100) NULL,
    IDUNIDAD varchar(4) NULL,
    CANTIDAD decimal(18,4) NULL,
    COSTO money NULL,
    IMPORTE money NULL,
    TOTAL money NULL,
    AlicIva decimal(6,2) NULL
)
GO
IF OBJECT_ID('TA_MONEDAS') IS NULL
CREATE TABLE dbo.TA_MONEDAS (
    Codigo varchar(4) NOT NULL CONSTRAINT PK_TA_MONEDAS PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
-- Demo: the local currency and the dollar, codes right-justified to 4 as journal lines carry them.
IF NOT EXISTS (SELECT 1 FROM TA_MONEDAS WHERE Codigo = '   1') INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'Pesos')
IF NOT EXISTS (SELECT 1 FROM TA_MONEDAS WHERE Codigo = '   2') INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'Dólares')
GO
