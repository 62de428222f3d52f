#pragma once
// The statement and formula texts of the copy-book titles form: the titles table, the voucher-type list, the
// deletion of a title, the exports, and the condition that selects the accounts no title's range covers.
#include <QList>
#include <QPair>
#include <QString>

namespace copiadores {

// The titles table, for loading and saving.
QString SentenciaTitulos(const QString& Tabla);
// The voucher types the list offers: every one but the suite's internal "ÿRS".
QString SentenciaComprobantes();
// The stamp of a stored title, read before an edit replaces its row.
QString SentenciaGrabacionTitulo(const QString& Codigo);
// Deletes the title whose code is Codigo brought to its stored form (4 wide, right-justified).
QString SentenciaBorraTitulo(const QString& Codigo);
// The titles as the spreadsheet lists them.
QString SentenciaPlanillaTitulos(const QString& Tabla);
// The accounts no title covers, as their spreadsheet lists them.
QString SentenciaPlanillaCuentasVarias(const QString& Condicion);

// One list item of a voucher type: its description, " /     " and the code 4 wide; the item's last four
// characters are thus the code.
QString ItemComprobante(const QString& Descripcion, const QString& Codigo);
// The code of a list item: its last four characters, as they stand.
QString CodigoDeItem(const QString& Item);

// Whether Palabra is one of the pieces of Texto between separators (pieces and word trimmed, case ignored).
bool ExistePalabra(const QString& Texto, const QString& Palabra, const QString& Separador);

// The three dialects of the condition that selects the accounts outside every title's range.
enum class Dialecto {
    Sql,             // an SQL condition on ma_cuentas (bounds trimmed), title accounts left out
    FormulaCuentas,  // a selection formula on {ma_cuentas.codigo} (bounds as stored), title accounts left out
    FormulaMayores,  // a selection formula on {Aux_Mayores.CUENTA} (bounds as stored)
};
inline Dialecto DialectoDe(bool SqlDB, bool FormCuentas) {
    return SqlDB ? Dialecto::Sql : FormCuentas ? Dialecto::FormulaMayores : Dialecto::FormulaCuentas;
}
// The condition over the titles' (DESDE, HASTA) bounds, in the table's order. With no title at all it selects
// every account that is no title ("titulo = 0", "not {ma_cuentas.titulo}"; every row for the ledger). Past 100
// titles the ranges are grouped in parentheses by hundreds, so any number of titles stays within the engines' nesting.
QString CondicionCuentasVarias(const QList<QPair<QString, QString>>& Rangos, Dialecto Cual);

}  // namespace copiadores
