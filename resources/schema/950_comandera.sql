-- Kitchen and bar tickets: what an order voucher's ticket reads besides its header (the table number, the waiter
-- and the customer's name and total on V_MV_CPTE), its item rows, the articles that say whether an item goes to the
-- kitchen ("C" in talledefault) or the bar ("B"), and the waiters. The columns of V_MV_CPTE, V_MA_ARTICULOS and
-- V_MV_CPTEINSUMOS it reads are made with those tables.
-- Sellers and waiters.
IF OBJECT_ID('V_TA_VENDEDORES') IS NULL
CREATE TABLE dbo.V_TA_VENDEDORES (
    IdVendedor varchar(4) NOT NULL CONSTRAINT PK_V_TA_VENDEDORES PRIMARY KEY,
    NOMBRE varchar(50) NULL
)
GO
-- Demo: order PE 0001-00000042 X of table 12, served by waiter 3, with items for the kitchen, the bar, both and
-- neither (the cover charge), one weighed, one already prepared; its kitchen (PECO), bar (PEBA) and customer (PE)
-- tickets go to the workstation's kitchen printer named COCINA (Comanderas.cfg, written by the suite's
-- configuration tool).
INSERT INTO V_TA_VENDEDORES (IdVendedor, NOMBRE) VALUES ('   3', 'María José Fernández')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('MILA', 'Milanesa napolitana con papas fritas', 0, 'C')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('CERV', 'Cerveza tirada 500 cc', 0, 'B')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('AGUA', 'Agua mineral sin gas', 0, 'CB')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('EMPA', 'Empanada de carne', 0, 'C')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('PICA', 'Picada de fiambres', 1, 'C')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('CUBI', 'Cubierto', 0, '')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) VALUES ('PAN', 'Pan casero', 0, 'C')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, TOTAL, MONEDA, transporte, IdVendedor, Nombre, Importe)
    VALUES ('  PE', '000100000042X', 0, '0001', '00000042', 'X', '20261215', '   1', '   1', 'Consumidor Final', 26326.00, '   1', '12', '   3', 'Consumidor Final', 26326.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'MILA', 'Milanesa napolitana con papas fritas', 2, 0, 0, 3512.81, 4250.50)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'CERV', 'Cerveza tirada 500 cc', 3, 0, 1, 991.74, 1200.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'AGUA', 'Agua mineral sin gas', 2, 1, 0, 619.83, 750.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'EMPA', 'Empanadas de carne cortada a cuchillo, al horno de barro, con salsa criolla', 6, 0, 0, 785.12, 950.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'PICA', 'Picada de fiambres (kg)', 0.45, 0, 0, 10330.58, 12500.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'CUBI', 'Cubierto', 2, 0, 0, 330.58, 400.00)
INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE_S_IVA, IMPORTE)
    VALUES ('  PE', '000100000042X', 'PAN', 'Pan casero', 1, 1, 0, 495.87, 600.00)
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES ('PECO', 'X', NULL, '', '1', '0', 'Comandera : COCINA')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES ('PEBA', 'X', NULL, '', '1', '0', 'Comandera : COCINA')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES ('  PE', 'X', NULL, '', '1', '0', 'Comandera : COCINA')
GO
