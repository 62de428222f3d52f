// Two workstations (two threads, each its own connection) numbering cash vouchers on one embedded file at once:
// the duplicate-key refusals make the loser renumber, so no number is given twice and none is skipped.
#include "NumeracionTest.h"

#include "data/ScriptsDatos.h"
#include "numbering/Asientos.h"
#include "numbering/ProximoComprobante.h"
#include "numbering/RegistroNumeracion.h"

#include <QSet>
#include <atomic>
#include <thread>

namespace {

struct Resultado {
    QList<int> comprobantes;
    QList<int> asientos;
    int duplicados = 0;
    int otrosErrores = 0;
    QString falla;
};

// One cash movement as the cash form saves it: number, entry number, the two journal lines and the numbering
// statements in one transaction; a refused batch takes new numbers and tries again.
void guardaMovimientos(DB_Dll& db, int rondas, Resultado& r) {
    DBDelHilo propio(db);
    try {
        for (int ronda = 0; ronda < rondas; ++ronda) {
            bool guardado = false;
            for (int intento = 0; intento < 50 && !guardado; ++intento) {
                QString suc, nro, letra;
                bool habilitado = false;
                Obtener_Nro_Comprobante("CJA", suc, nro, letra, habilitado, true, QString(), QString(), false);
                const QString tipoReg = ObtieneTipoRegCont("CJA");
                const std::optional<int32_t> asiento = ProximoNumeroAsiento(12, 2026, tipoReg);
                if (!asiento) throw std::runtime_error("sin número de asiento");
                QString tc = "CJA", sql;
                if (!ConsultaComprobante(tc, "CONTABLE", suc, QString::number(nro.toInt() + 1), letra, true, sql, true,
                                         false))
                    throw std::runtime_error("número no registrado");
                QStringList lote;
                for (int secuencia = 1; secuencia <= 2; ++secuencia)
                    lote << QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, "
                                           "IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG) VALUES ('20261214', 12, "
                                           "%1, '%2', %3, 10, 2026, ' CJA', '%4', '%5', '%6', '%7')")
                                .arg(*asiento)
                                .arg(secuencia == 1 ? "111001" : "422001")
                                .arg(secuencia)
                                .arg(suc, nro, letra, tipoReg);
                lote << sql;
                bool hayError = false;
                int32_t nativo = 0;
                QString sentencia, descripcion;
                GActualizarDatoScript(lote, hayError, nativo, true, false, sentencia, descripcion, false);
                if (!hayError) {
                    r.comprobantes << nro.toInt();
                    r.asientos << *asiento;
                    guardado = true;
                } else if (nativo == 2627) {
                    ++r.duplicados;
                } else {
                    ++r.otrosErrores;   // the other workstation held the file: try again
                }
            }
            if (!guardado) throw std::runtime_error("sin guardar tras 50 intentos");
        }
    } catch (const std::exception& e) {
        r.falla = QString::fromUtf8(e.what());
    }
}

}  // namespace

using ConcurrenciaTest = NumeracionTest;

TEST_F(ConcurrenciaTest, TwoWorkstationsNeverShareANumber) {
    constexpr int kRondas = 40;
    DB_Dll puesto1, puesto2;
    conecta(puesto1, "EMPRESA");
    conecta(puesto2, "EMPRESA");
    Resultado r1, r2;
    std::thread t1(guardaMovimientos, std::ref(puesto1), kRondas, std::ref(r1));
    std::thread t2(guardaMovimientos, std::ref(puesto2), kRondas, std::ref(r2));
    t1.join();
    t2.join();
    ASSERT_EQ(r1.falla, QString());
    ASSERT_EQ(r2.falla, QString());

    QList<int> comprobantes = r1.comprobantes + r2.comprobantes;
    QList<int> asientos = r1.asientos + r2.asientos;
    std::sort(comprobantes.begin(), comprobantes.end());
    std::sort(asientos.begin(), asientos.end());
    QList<int> esperados;
    for (int n = 1; n <= 2 * kRondas; ++n) esperados << n;
    EXPECT_EQ(comprobantes, esperados);
    EXPECT_EQ(asientos, esperados);
    // What the database holds agrees: one entry per voucher, the talonario past the last one, every number controlled.
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT NUMERO) FROM MV_ASIENTOS WHERE TC = ' CJA'"), 2 * kRondas);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS"), 4 * kRondas);
    EXPECT_EQ(cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"), 2 * kRondas + 1);
    EXPECT_EQ(controles("CJA"), 2 * kRondas);
    RecordProperty("duplicados", r1.duplicados + r2.duplicados);
    RecordProperty("otros_errores", r1.otrosErrores + r2.otrosErrores);
    std::printf("duplicate-key renumberings: %d, other refusals: %d\n", r1.duplicados + r2.duplicados,
                r1.otrosErrores + r2.otrosErrores);
}
