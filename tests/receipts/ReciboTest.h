#pragma once
// Fixture of the receipt tests: the demo database with a customer's invoices, withholding and payment accounts, the
// configured two decimals, and helpers that write a voucher's applications and journal lines and read back the
// workstation's staged rows.
#include "../printing/ImpresionTest.h"

#include "data/Globales.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/UtilTextos.h"
#include "printing/ComunImpresion.h"
#include "receipts/StagingRecibo.h"

#include <QFile>

// One journal line of the voucher: account, side, amount, description, currency and rate.
struct Linea {
    QString cuenta;
    QString lado;
    QString importe;
    QString detalle = QString();
    QString moneda = QStringLiteral("   1");
    QString cotizacion = QStringLiteral("1");
};
// One application: the applied document (type and 13-character identity), the amount applied, the account.
struct Aplicacion {
    QString tc;
    QString id;
    QString importe;
    QString cuenta = QStringLiteral("112001");
};
inline Linea cliente(const char* importe) { return {"112001", "H", importe}; }
inline Linea caja(const char* importe, const char* lado = "D") { return {"111001", lado, importe}; }
inline Linea cajaChica(const char* importe) { return {"111004", "D", importe}; }
// The customer's invoices of the fixture.
inline Aplicacion fc101(const char* importe = "1000") { return {"FC", "000100000101A", importe}; }
inline Aplicacion fc102() { return {"FC", "000100000102A", "500"}; }
inline Aplicacion fc103() { return {"FC", "000100000103A", "250"}; }

// A staged row: COLUMNA1 to COLUMNA13, "" for Null.
using Fila = QStringList;

class ReciboTest : public ImpresionTest {
protected:
    using ImpresionTest::fila;
    void SetUp() override {
        ImpresionTest::SetUp();
        gGlobales().gCantidadDecimales = QStringLiteral("2");
        for (const char* c : {
                 "('112001', 'Deudores por ventas', 'DEUD', 0, NULL, 0)",
                 "('111004', 'Caja chica', 'CCHI', 0, 'EF', 1)",
                 "('113001', 'Retención IVA sufrida', 'RIVA', 0, 'RI', 0)",
                 "('113002', 'Retención Ingresos Brutos sufrida', 'RIIB', 0, 'RB', 0)",
                 "('113003', 'Retención SUSS sufrida', 'RSUS', 0, 'RO', 0)",
                 "('113004', 'Otras retenciones sufridas', 'ROTR', 0, 'RO', 0)",
                 "('521001', 'Descuentos otorgados', 'DESC', 0, NULL, 0)",
             })
            ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TITULO, MEDIODEPAGO, "
                                   "CAJAYBANCO) VALUES ") +
                    QString::fromUtf8(c));
        ejecuta("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO, PG_DESCUENTO) VALUES ('521001', '521001')");
        // A customer's invoices of 1000, 500 and 250.
        factura("FC", "000100000101A", "1000", "20260305");
        factura("FC", "000100000102A", "500", "20260306");
        factura("FC", "000100000103A", "250", "20260307");
    }

    static void factura(const QString& tc, const QString& id, const QString& importe, const QString& fecha) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                               "FECHA, TOTAL, IMPORTE) VALUES ('%1', '%2', 0, '%3', '%4', '%5', '%6', %7, %7)")
                    .arg(TCAlmacenado(tc), id, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), fecha, importe));
    }

    // The voucher tc 0001-00000050 X with its applications and journal lines, in that order.
    static void voucher(const QString& tc, const QList<Aplicacion>& aplicaciones, const QList<Linea>& lineas,
                        const QString& id = QStringLiteral("000100000050X")) {
        const QString t = TCAlmacenado(tc);
        for (const Aplicacion& a : aplicaciones)
            ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, tc_origen, sucursal_origen, "
                                   "numero_origen, letra_origen, importe, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                                   "TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', '%7', "
                                   "'%8', %9, '%10', '%5', '%11', '%1', '%12')")
                        .arg(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), TCAlmacenado(a.tc), a.id.mid(0, 4),
                             a.id.mid(4, 8), a.id.mid(12, 1), a.importe)
                        .arg(a.cuenta, a.id, id));
        // Each voucher's entry a number of its own.
        static int asiento = 500;
        ++asiento;
        int secuencia = 0;
        for (const Linea& l : lineas)
            ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, "
                                   "[DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, "
                                   "MONEDA, COTIZACION) VALUES ('20260401', 4, %12, '%1', %2, '%3', %4, 2026, '%5', "
                                   "'%6', '%7', '%8', 'CAJ', '%9', '%10', %11)")
                        .arg(l.cuenta)
                        .arg(++secuencia)
                        .arg(l.lado, l.importe, t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), l.detalle)
                        .arg(l.moneda, l.cotizacion)
                        .arg(asiento));
    }

    // Stages tc 0001-00000050 X as the print entry asks (one copy, no filler rows) and keeps the staging's state.
    StagingRecibo& stage(const QString& tc, const QString& filtro = QString()) {
        formulas = QStringList{QStringLiteral("previa")};
        staging =
            std::make_unique<StagingRecibo>(estacion.isEmpty() ? ClaveEstacion() : estacion, tc, QStringLiteral("0001"),
                                            QStringLiteral("00000050"), QStringLiteral("X"), filtro, formulas, 1, -1);
        staging->Ejecuta();
        return *staging;
    }

    // The workstation's staged rows in order, COLUMNA1 to COLUMNA13.
    static QList<Fila> filasDe(const QString& clave = ClaveEstacion()) {
        QList<Fila> r;
        ado::Recordset rs = gDB().gCnn.Execute(
            QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE Usuario = '%1' ORDER BY ID")
                .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''"))));
        while (!rs.Eof()) {
            Fila f;
            for (int i = 1; i <= 13; ++i) f << texto(rs.Fields(QStringLiteral("COLUMNA%1").arg(i)).Value());
            r << f;
            rs.MoveNext();
        }
        return r;
    }
    // The keys of the workstation's rows: "Usuario|TC|IdComprobante|IdComplemento|Tipo".
    static QStringList clavesDe(const QString& clave = ClaveEstacion()) {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(
            QStringLiteral("SELECT Usuario, TC, IdComprobante, IdComplemento, Tipo FROM AUX_MV_CPTE WHERE Usuario = "
                           "'%1' ORDER BY ID")
                .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''"))));
        while (!rs.Eof()) {
            QStringList k;
            for (int i = 0; i < 5; ++i) k << texto(rs.Fields(i).Value());
            r << k.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return r;
    }

    // Left half (date, reference, applied, document, balance) and right half (description, number, detail, due,
    // amount, currency, rate, foreign amount) of an expected row.
    static Fila fila(const QString& fecha, const QString& ref, const QString& aplicado, const QString& importe,
                     const QString& saldo, const QString& medio = QString(), const QString& monto = QString(),
                     const QString& moneda = QString(), const QString& cotizacion = QString(),
                     const QString& extranjero = QString(), const QString& detalle = QString()) {
        return {fecha, ref, aplicado, medio, QString(), detalle, QString(), monto, importe, moneda, saldo, cotizacion,
                extranjero};
    }
    static Fila soloMedio(const QString& medio, const QString& monto, const QString& extranjero,
                          const QString& moneda = QStringLiteral("   1"), const QString& cotizacion = QStringLiteral("1"),
                          const QString& detalle = QString()) {
        return fila({}, {}, {}, {}, {}, medio, monto, moneda, cotizacion, extranjero, detalle);
    }
    static Fila vacia() { return fila({}, {}, {}, {}, {}); }

    static QString texto(const vb::Variant& v) { return suite::gUtilTextos().ValorTexto(v); }
    using ImpresionTest::texto;
    static QString logComun() {
        QFile f(suite::RutaLogComun());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QStringList formulas;
    std::unique_ptr<StagingRecibo> staging;
    QString estacion;  // the workstation the test plays; empty: this one
};

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
