-- HTML ledger reports: what the sales-voucher report reads of the suite's vouchers (account, name, seller, amount,
-- user and annulled flag of each voucher; the item lines and currencies are the voucher printer's tables). Each
-- addition is guarded, as other scripts of the suite may bring the same columns.
IF COL_LENGTH('V_MV_CPTE', 'CUENTA') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD CUENTA varchar(15) NULL
IF COL_LENGTH('V_MV_CPTE', 'NOMBRE') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD NOMBRE varchar(100) NULL
IF COL_LENGTH('V_MV_CPTE', 'IDVENDEDOR') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD IDVENDEDOR varchar(4) NULL
IF COL_LENGTH('V_MV_CPTE', 'IMPORTE') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD IMPORTE money NULL
IF COL_LENGTH('V_MV_CPTE', 'USUARIO') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD USUARIO varchar(50) NULL
IF COL_LENGTH('V_MV_CPTE', 'ANULADA') IS NULL ALTER TABLE dbo.V_MV_CPTE ADD ANULADA bit NULL
GO
