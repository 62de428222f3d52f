/*
 * Runs SQL on the demo connection inside a transaction and turns the outcome into text, which the
 * list check then holds against whether the entry carries a motivo.
 */
#include "EsquemaDemo.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/vb/Error.h"

#include <QStringList>
#include <gtest/gtest.h>

QString ErrorEnDemo(const QString& sql) {
    ado::Connection cn = gDB().gCnn;
    const QString texto = gDB().SS_TSinonimos(sql);
    QStringList errores;
    // Errors left by an earlier statement would otherwise be reported as this one's.
    cn.Errors().Clear();
    cn.BeginTrans();
    try {
        cn.Execute(texto);
    } catch (const vb::Error& e) {
        errores << e.description;
    }
    // A batch goes on after a failed statement: the later ones report only in Errors.
    for (int i = 0; i < cn.Errors().Count(); ++i)
        if (!errores.contains(cn.Errors()[i].Description)) errores << cn.Errors()[i].Description;
    // A failed statement may already have ended the transaction, and then there is nothing to roll
    // back.
    if (cn.InTransaction()) cn.RollbackTrans();
    cn.Errors().Clear();
    return errores.join(QLatin1String(" | "));
}

// EXPECT, not ASSERT: one unexpected outcome does not keep the rest of the list from being
// checked.
void EsperaQueCorranEnDemo(const QList<SentenciaEsquema>& sentencias) {
    for (const SentenciaEsquema& s : sentencias) {
        const QString error = ErrorEnDemo(s.sql);
        if (!s.motivo)
            EXPECT_TRUE(error.isEmpty()) << s.caso.toStdString() << ": " << error.toStdString() << "\n  "
                                         << s.sql.toStdString();
        else
            EXPECT_FALSE(error.isEmpty()) << s.caso.toStdString() << " now runs on the demo database; drop its "
                                          << "reason (" << s.motivo << ")";
    }
}
