#pragma once
// The filters, statements and caption lines of the two HTML ledger reports: the sales vouchers of V_MV_CPTE and the
// unreconciled NCPE journal entries. Every argument enters the statement through a literal (texts with their
// apostrophes doubled, dates read and written as date literals, states as numbers); an argument that cannot be read
// raises vb::Error 13 with a clear message before any statement exists.
#include <QString>
#include <QStringList>

namespace informe {

// An argument is given when it is not the empty text.
struct ArgumentosCptesVtas {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;
    QString Tc_Origen;
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QString Usuario;
    QString Vendedor;
};

// The WHERE text: " WHERE " before the first condition, " AND " before each further one. One of the voucher-type
// conditions is always there, so the payment types PG, OPG and PGFP never appear (asked by name, exactly, they
// give the list of no type).
QString FiltroCptesVtas(const ArgumentosCptesVtas& a);
// The statement, one row per voucher or, with detail, one per item line; NC amounts negated. With maxFilas above 0
// only the first that many rows (TOP).
QString SentenciaCptesVtas(const QString& W, bool ConDetalle, int maxFilas = 0);
QStringList ColumnasCptesVtas(bool ConDetalle);

struct ArgumentosTarq {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;
    QString Tc_Origen;
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QStringList Estados;  // whole numbers only
};

// The WHERE text: the first line of each unreconciled NCPE entry, then the conditions given.
QString FiltroTarq(const ArgumentosTarq& a);
// The statement, newest entries first; with maxFilas above 0 only the first that many rows (TOP).
QString SentenciaTarq(const QString& W, int maxFilas = 0);
QStringList ColumnasTarq();

}  // namespace informe
