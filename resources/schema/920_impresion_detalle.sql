-- Voucher printing, detail sections: the suite's views of a voucher's tasks, diary entries and input lines, the
-- pending input lines of orders, the article master and the import dispatches (tables here), with a demo work
-- order, a B invoice with batches and dispatches, an order (NP) sent by article category to two printers, and a
-- delivery note (RM) of the retail setup made from that order.
-- Planned tasks of a voucher; Horas is the task's time in minutes. descripcionadicional may hold RTF.
CREATE TABLE dbo.V_MV_CPTETAREAS (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CPTETAREAS PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CPTETAREAS_IDCOMPLEMENTO DEFAULT (0),
    IDTAREA varchar(10) NOT NULL,
    Descripcion varchar(255) NULL,
    Horas decimal(18,2) NULL,
    ValorHora money NULL,
    Total money NULL,
    valorHora_S_Iva money NULL,
    descripcionadicional varchar(max) NULL
)
GO
-- A voucher's rows, read by the voucher.
CREATE INDEX IX_V_MV_CPTETAREAS_CPTE ON dbo.V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Diary entries: the work done on a task, in minutes.
CREATE TABLE dbo.V_MV_DIARIOS (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_DIARIOS PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_DIARIOS_IDCOMPLEMENTO DEFAULT (0),
    IDTAREA varchar(10) NOT NULL,
    Descripcion varchar(255) NULL,
    Observaciones varchar(max) NULL,
    Minutos decimal(18,2) NULL
)
GO
-- A voucher's rows, read by the voucher.
CREATE INDEX IX_V_MV_DIARIOS_CPTE ON dbo.V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Input, material and product lines of a voucher. Nro_Lote lists batches separated by "|", Nro_Serie the quantity
-- of each batch in the same order.
CREATE TABLE dbo.V_MV_CPTEINSUMOS (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CPTEINSUMOS PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_IDCOMPLEMENTO DEFAULT (0),
    RENGLON int NULL,
    IdArticulo varchar(30) NULL,
    Descripcion varchar(255) NULL,
    IdUnidad varchar(4) NULL,
    Cantidad decimal(18,4) NULL,
    COSTO money NULL,
    Importe money NULL,
    Importe_S_IVA money NULL,
    AlicIVA decimal(9,4) NULL,
    Total money NULL,
    Nro_Lote varchar(255) NULL,
    Nro_Serie varchar(255) NULL,
    PorcDto decimal(9,4) NULL,
    Impuestos money NULL,
    ControladoPor decimal(18,4) NULL,
    CantidadUd decimal(18,4) NULL,
    IdUnidadBase varchar(4) NULL,
    Equiv_UDBase decimal(18,4) NULL,
    CANTIDAD_ORIGEN decimal(18,4) NULL,
    Ud_Pr varchar(20) NULL,
    Importe_Ud money NULL,
    -- The quantity already prepared in the kitchen and already invoiced.
    Cantidadpreparada decimal(18,4) NULL,
    CANTIDADAFACTURAR decimal(18,4) NULL
)
GO
-- A voucher's lines, read by the voucher (its printout, the sales report's articles joined to each header).
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON dbo.V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Input lines of orders (NP) not yet delivered.
CREATE TABLE dbo.VT_V_MV_Insumos_NPPendiente (
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDARTICULO varchar(30) NOT NULL,
    Pendiente decimal(18,4) NULL
)
GO
-- Articles: category (idrubro) as a four-character code, and the supplier's own code.
CREATE TABLE dbo.V_MA_ARTICULOS (
    IDARTICULO varchar(30) NOT NULL CONSTRAINT PK_V_MA_ARTICULOS PRIMARY KEY,
    DESCRIPCION varchar(255) NULL,
    idrubro varchar(4) NULL,
    CodigoArtProveedor varchar(30) NULL,
    -- Pesable: sold by weight; talledefault: "C" for the kitchen, "B" for the bar.
    Pesable bit NULL,
    talledefault varchar(10) NULL
)
GO
-- Import dispatches by batch: who cleared it (customs, or the clearing date) and the origin.
CREATE TABLE dbo.stk_despachos (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_stk_despachos PRIMARY KEY,
    NroLote varchar(50) NOT NULL,
    ControladoPor varchar(50) NULL,
    Descripcion varchar(100) NULL
)
GO
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro, CodigoArtProveedor) VALUES ('A100', 'Filtro de aceite', '   5', 'PRV-A100')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro, CodigoArtProveedor) VALUES ('B200', 'Pastillas de freno', '  12', 'PRV-B200')
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro, CodigoArtProveedor) VALUES ('C300', 'Disco de freno ventilado', '   7', NULL)
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('D7', 'ADU', '')
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('D9', '15/3/2026', 'China')
-- Work order OT 0001-00000001 X of vehicle JHU604: two planned tasks (the second with an RTF description whose
-- accents lost their apostrophes on the way), and the diary entries of a third task.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA, OBSERVACIONES)
    VALUES ('  OT', '000100000001X', 0, '0001', '00000001', 'X', '20261201', '   1', '   1', 'Transportes del Litoral S.A.', '30-70000000-8', '1', 27272.73, 5727.27, 33000.00, 33000.00, '   1', 'Service 100.000 km JHU604')
INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva, descripcionadicional)
    VALUES ('  OT', '000100000001X', 0, 'T1', 'Cambio de aceite y filtros', 90, 12000, 18000, 9917.36, 'Aceite 15W40 del stock del taller')
INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva, descripcionadicional)
    VALUES ('  OT', '000100000001X', 0, 'T2', 'Revisión de frenos', 75, 12000, 15000, 9917.36, '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Revisi\f3n de pastillas y discos del cami\f3n, \e1rea trasera.\par Pr\f3xima revisi\f3n en 20.000 km: qu\e9 revisar según el plan.}')
INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Observaciones, Minutos)
    VALUES ('  OT', '000100000001X', 0, 'T3', 'Diagnóstico eléctrico', 'Alternador revisado', 45)
INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Observaciones, Minutos)
    VALUES ('  OT', '000100000001X', 0, 'T3', 'Prueba en ruta', 'Sensor ''O2'' reemplazado', 30)
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('OT-X', 'Orden de trabajo', 'FC.rpt')
-- Credit and debit notes and delivery notes print on the generic voucher layout: no file is named after them.
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('NC-A', 'Nota de crédito A', 'FC.rpt')
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('NC-B', 'Nota de crédito B', 'FC.rpt')
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('ND-A', 'Nota de débito A', 'FC.rpt')
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('ND-B', 'Nota de débito B', 'FC.rpt')
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('RM-X', 'Remito', 'FC.rpt')
-- Invoice FC 0001-00000020 B: a line with batches, one whose batch is a dispatch, one whose batch found a dispatch.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA, OBSERVACIONES)
    VALUES ('  FC', '000100000020B', 0, '0001', '00000020', 'B', '20261202', '   1', '   7', 'Consumidor final', NULL, '5', 50600.00, 5376.00, 55976.00, 55976.00, '   1', 'Repuestos de frenos')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Lote, Nro_Serie, PorcDto, Impuestos, ControladoPor, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN, Ud_Pr, Importe_Ud)
    VALUES ('  FC', '000100000020B', 0, 'A100', 'Filtro de aceite', 'UN', 2, 100, 100, 21, 200, 'L1|L2|L3', '5|0|2', 0, 0, 0, 2, 'UN', 1, NULL, 'UN', 100)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Lote, Nro_Serie, PorcDto, Impuestos, ControladoPor, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN, Ud_Pr, Importe_Ud)
    VALUES ('  FC', '000100000020B', 0, 'B200', 'Pastillas de freno', 'JGO', 4, 121, 100, 21, 484, 'D9', '', 0, 0, 0, 4, 'JGO', 1, 4, 'JGO', 121)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Lote, Nro_Serie, PorcDto, Impuestos, ControladoPor, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN, Ud_Pr, Importe_Ud)
    VALUES ('  FC', '000100000020B', 0, 'C300', 'Disco de freno ''ventilado''', 'UN', 1, 50000, 50000, 10.5, 50000, 'D7', '1', 0, 0, 0, 1, 'UN', 1, 1, 'UN', 50000)
-- Order NP 0001-00000030 X of business unit 1, sent after each copy to the kitchen printer (categories 5 and 12 of
-- unit 1) and the store printer (category 7 of any unit).
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA, OBSERVACIONES)
    VALUES ('  NP', '000100000030X', 0, '0001', '00000030', 'X', '20261203', '   1', '   7', 'Consumidor final', NULL, '5', 100321.00, 0, 100321.00, 100321.00, '   1', 'Pedido de repuestos')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Serie)
    VALUES ('  NP', '000100000030X', 0, 'A100', 'Filtro de aceite', 'UN', 2, 100, 100, 21, 200, '')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Serie)
    VALUES ('  NP', '000100000030X', 0, 'B200', 'Pastillas de freno', 'JGO', 1, 121, 100, 21, 121, '')
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Serie)
    VALUES ('  NP', '000100000030X', 0, 'C300', 'Disco de freno ventilado', 'UN', 2, 50000, 50000, 10.5, 100000, '')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NPS_IMPRESION_COCINA', 'COCINA | LPT1', '5,12|1')
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NPS_IMPRESION_DEPOSITO', 'DEPOSITO|LPT2', '7|')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES ('  NP', 'X', NULL, '', '2', '0', 'Pantalla')
-- Delivery note RM 0001-00000040 X made from that order in the retail setup: one of its three lines is still
-- pending.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, RAZON_SOCIAL, CUIT, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA, OBSERVACIONES, ComprobanteOrigen, TcOrigen)
    VALUES ('  RM', '000100000040X', 0, '0001', '00000040', 'X', '20261204', '   1', '   7', 'Consumidor final', NULL, '5', 121.00, 0, 121.00, 121.00, '   1', 'Entrega parcial', '000100000030X', '  NP')
INSERT INTO VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO, Pendiente) VALUES ('  NP', '000100000030X', 'B200', 1)
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RETAIL', 'SI')
GO
