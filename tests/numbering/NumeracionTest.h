#pragma once
// Fixture of the numbering tests: the demo database (which numbers CJA from talonario 1, letter X, branch 0001)
// with helpers that add talonarios, journal lines and the voucher tables of other systems.
#include "../data/BaseDemoTest.h"

#include "numbering/Comprobantes.h"

#include <QStringList>
#include <ostream>

// Failures show texts as texts.
#include "QStringGtest.h"

class NumeracionTest : public BaseDemoTest {
protected:
    void SetUp() override {
        BaseDemoTest::SetUp();
        gTalonarioActual() = 0;
        sinGastosDeFlota();
    }

    // These tests count journal lines and voucher numbers from an empty journal: the demo company's year of fleet
    // expenses (cash vouchers CJA 1 to n) is taken out and the talonario put back on its first number.
    static void sinGastosDeFlota() {
        for (const char* sql : {"DELETE FROM MV_ASIENTOS", "DELETE FROM MV_ASIENTOSCCOSTO", "DELETE FROM V_MV_CTROL_CPTE",
                                "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1 WHERE CODIGO = ' CJA' AND TALONARIO = 1"})
            ejecuta(QString::fromLatin1(sql));
    }

    // A talonario of type tc serving `letras` (none given: no LETRAS column); `columnas` sets further columns ("A_ULTIMO_NRO", "5", ...).
    static void talonario(const QString& tc, int numero, const QString& letras, const QStringList& columnas = {},
                          const QString& tabla = QStringLiteral("V_TA_CPTE")) {
        QStringList nombres{QStringLiteral("CODIGO"), QStringLiteral("TALONARIO")};
        QStringList valores{QStringLiteral("'%1'").arg(TCAlmacenado(tc)), QString::number(numero)};
        if (!letras.isEmpty()) {
            nombres << QStringLiteral("LETRAS");
            valores << QStringLiteral("'%1'").arg(letras);
        }
        for (int i = 0; i + 1 < columnas.size(); i += 2) {
            nombres << columnas[i];
            valores << columnas[i + 1];
        }
        ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(','), valores.join(',')));
    }

    // One journal line of a voucher in an entry.
    static void lineaAsiento(const QString& tc, const QString& suc, const QString& nro, const QString& letra,
                             int mes = 3, int asiento = 1, int periodo = 2026, const QString& tipoReg = QString(),
                             int secuencia = 1) {
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, [NUMERO ASIENTO], "
                               "PERIODO, TIPO_REG, SECUENCIA, CUENTA) VALUES ('%1','%2','%3','%4',%5,%6,%7,'%8',%9,'111001')")
                    .arg(TCAlmacenado(tc), suc, nro, letra)
                    .arg(mes)
                    .arg(asiento)
                    .arg(periodo)
                    .arg(tipoReg)
                    .arg(secuencia));
    }

    // The voucher tables of trips, stock, purchases and sales: other modules' tables, reduced to the identity.
    static void tablasDeComprobantes() {
        // The demo's own voucher views give way to the reduced ones.
        ejecuta(QStringLiteral("DROP VIEW C_MV_CPTE"));
        for (const char* tabla : {"V_MV_STOCK", "V_MV_CPTE"}) ejecuta(QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabla)));
        for (const char* tabla : {"MV_VIAJES", "V_MV_STOCK", "V_MV_CPTE"})
            ejecuta(QStringLiteral("CREATE TABLE %1 (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
                                   "IDCOMPLEMENTO int NOT NULL DEFAULT (0))")
                        .arg(QLatin1String(tabla)));
        ejecuta(QStringLiteral("CREATE TABLE C_MV_CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
                               "SUCURSAL varchar(4) NULL, NUMERO varchar(8) NULL, LETRA varchar(1) NULL)"));
    }

    static int controles(const QString& tc) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '%1'").arg(TCAlmacenado(tc)));
    }
};
