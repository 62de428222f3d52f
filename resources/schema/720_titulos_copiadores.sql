-- Copy-book titles: each covers the ledger accounts from DESDE to HASTA (main account codes) and lists the voucher
-- types of its copy book in TC (codes four wide, right-justified, joined by commas). CODIGO is right-justified to
-- four characters. The accounts that no title covers are listed from MA_CUENTAS with their check digit DV.
CREATE TABLE dbo.TA_TITCOPIADORES (
    CODIGO char(4) NOT NULL CONSTRAINT PK_TA_TITCOPIADORES PRIMARY KEY,
    DESCRIPCION varchar(50) NULL,
    DESDE varchar(15) NULL,
    HASTA varchar(15) NULL,
    TC varchar(4000) NULL,
    fechahora_grabacion datetime NULL,
    fechahora_modificacion datetime NULL
)
GO
INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC, fechahora_grabacion)
    VALUES ('   1', 'Caja y bancos', '111001', '111002', ' CJA', GETDATE())
INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC, fechahora_grabacion)
    VALUES ('   2', 'Gastos de unidades', '422001', '422005', ' CJA', GETDATE())
GO
