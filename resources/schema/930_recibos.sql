-- Receipts and payment orders: what their staging reads besides the journal (the applications of each voucher
-- with the voucher whose print lists them, the open balance of each applied document, the banks) and a demo payment
-- order. The columns of MV_APLICACION and V_MV_CPTE they read are made with those tables.
CREATE INDEX IX_MV_APLICACION_PRINT ON dbo.MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT)
GO
-- The open balance of each applied document and account: the document's amount less everything applied to it. A
-- document without a header row has no balance (Null). Each balance is summed by a subquery over its own document and
-- account rather than by grouping the view: a read of one document's balance (the receipt staging reads one per
-- document) then reads that document's applications only. Grouped, the embedded engine cannot apply such a filter
-- before grouping on columns compared without regard to case, and every read grouped the whole table.
CREATE VIEW dbo.VE_SALDOAPLICACION AS
    SELECT k.TCO_ORIGEN, k.SUCURSAL_ORIGEN, k.NUMERO_ORIGEN, k.LETRA_ORIGEN, k.CUENTA,
           (SELECT MAX(v.IMPORTE) - SUM(a.IMPORTE)
              FROM MV_APLICACION a
              LEFT JOIN V_MV_CPTE v
                ON v.TC = a.TCO_ORIGEN AND v.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN AND v.IDCOMPLEMENTO = 0
             WHERE (a.TCO_ORIGEN = k.TCO_ORIGEN OR a.TCO_ORIGEN IS NULL AND k.TCO_ORIGEN IS NULL)
               AND (a.SUCURSAL_ORIGEN = k.SUCURSAL_ORIGEN OR a.SUCURSAL_ORIGEN IS NULL AND k.SUCURSAL_ORIGEN IS NULL)
               AND (a.NUMERO_ORIGEN = k.NUMERO_ORIGEN OR a.NUMERO_ORIGEN IS NULL AND k.NUMERO_ORIGEN IS NULL)
               AND (a.LETRA_ORIGEN = k.LETRA_ORIGEN OR a.LETRA_ORIGEN IS NULL AND k.LETRA_ORIGEN IS NULL)
               AND (a.CUENTA = k.CUENTA OR a.CUENTA IS NULL AND k.CUENTA IS NULL)) AS SALDO
      FROM (SELECT DISTINCT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA FROM MV_APLICACION) k
GO
-- Banks of cheques and transfers.
CREATE TABLE dbo.V_TA_BANCOS (
    IDBANCO varchar(4) NOT NULL CONSTRAINT PK_V_TA_BANCOS PRIMARY KEY,
    DESCRIPCION varchar(100) NULL
)
GO
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('11', 'Banco de la Nación Argentina')
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('14', 'Banco de la Provincia de Buenos Aires')
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('330', 'Nuevo Banco de Santa Fe')
-- Demo: payment order PG 0001-00000001 X pays the workshop invoice FCC 0003-00001234 A of vehicle JHU604 in cash.
-- Its entry, in the payments subdiary, carries a cost-centre line of the vehicle's repairs account without amount:
-- the invoice already charged the vehicle, and the line lets the expense list show the payment.
UPDATE V_MV_CPTE SET IMPORTE = TOTAL WHERE IMPORTE IS NULL
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('PAG', 'Subdiario de pagos')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('  PG', 'PAG')
INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, FECHAHORA_GRABACION, CABCUENTA, CABNOMBRE)
    VALUES ('20260320', 3, 1, '211001', 1, 121000.00, '20260320', 'D', 121000.00, 2026, '  PG', '0001', '00000001', 'X', 'PAG', 'Pago a Taller Diesel Santo Tomé', '   1', 1, '', '   1', '   1', 'ADMIN', '20/03/2026 09:15:00', '   1003', 'Taller Diesel Santo Tomé')
INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, FECHAHORA_GRABACION)
    VALUES ('20260320', 3, 1, '111001', 2, 121000.00, '20260320', 'H', 121000.00, 2026, '  PG', '0001', '00000001', 'X', 'PAG', 'Pago a Taller Diesel Santo Tomé', '   1', 1, '', '   1', '   1', 'ADMIN', '20/03/2026 09:15:00')
INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO, FECHAHORA_GRABACION)
    VALUES ('20260320', 3, 1, '422003', 1, 'D', 0, 2026, 'PAG', 'V  1', '   1', '   1', '20/03/2026 09:15:00')
INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, tc_origen, sucursal_origen, numero_origen, letra_origen, importe, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT)
    VALUES ('  PG', '0001', '00000001', 'X', ' FCC', '0003', '00001234', 'A', 121000.00, '211001', ' FCC', '000300001234A', '  PG', '000100000001X')
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault)
    VALUES ('  PG', 'X', NULL, '', '1', '0', 'Pantalla')
-- Receipts of every type print on the receipt form.
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('CBCT-X', 'Recibo de cuenta corriente', 'CB.rpt')
INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, Archivo) VALUES ('CBFP-X', 'Recibo de factura de contado', 'CB.rpt')
GO
