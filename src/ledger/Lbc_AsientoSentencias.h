#pragma once
// Statement texts of the ledger-rules class. Pure: every value enters through the literal helpers (texts with their
// apostrophes doubled, numbers written from the parsed number), so an account or voucher part holding an apostrophe
// stays data. Voucher types are written in their stored form (" CJA").
#include <QString>

namespace lbc {

// The mark of the general register in TIPO_REG: the character of code 255 and "RS".
QString MarcaRegistroGeneral();

// ---- Fiscal years.
QString SqlUltimoAjuste(int periodo);
QString SqlEjercicio(const QString& periodo);
QString SqlEjercicios();
QString SqlEjerciciosAnteriores(const QString& periodo);
// Lines of the year dated on or before `desde` or on or after `hasta` (literals from FechaSQL).
QString SqlMovFueraPeriodo(const QString& periodo, const QString& desde, const QString& hasta);

// ---- Voucher rules.
// The receipt books of a type, lowest first; with a business unit only that unit's.
QString SqlTalonariosTipo(const QString& TC, const QString& Uneg = QString());
// The three lookups of a voucher in the journal: 1 with subdiary and date, 2 with subdiary, 3 by the voucher alone.
QString SqlComprobanteEnDiario(int etapa, const QString& subdiario, const QString& TC, const QString& Sucursal,
                               const QString& Numero, const QString& letra, const QString& fecha,
                               const QString& cuenta);
QString SqlTipoComprobante(const QString& TC);
// With a supplier (`proveedor` not null) the head account must be his.
QString SqlExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                              const QString* proveedor);
QString SqlExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                               const QString& NroAsiento, const QString& MesOP, const QString& Periodo,
                               const QString* proveedor);
QString SqlCuentaImputable(const QString& cuenta);

// ---- Entry numbers: the highest number of a month, year and subdiary (blank: the general register).
QString SqlUltimoNumeroAsiento(const QString& mes, const QString& periodo, const QString& subdiario);

// ---- Subdiaries.
QString SqlSubdiarioComprobantes(const QString& subdiario);
QString SqlTCRegistraciones(const QString& tipo);
QString SqlResumenesSubdiario(const QString& subdiario, int periodo);
QString SqlResumenAnulado(const QString& subdiario, long long numero, int mes, int periodo);

// ---- Subdiary staging.
QString SqlBorraAuxiliarSubdiarios(const QString& usuario);
QString SqlAsientosSubdiario(const QString& subdiario, const QString& desde, const QString& hasta);
// The lines of a subdiary's entries numbered `desde` to `hasta` of one month and year: both sides, each entry's debit
// lines then its credit lines (LADO 0 and 1), each side by account. A run reads the lines of its entries with one
// statement per month and year; the subdiary's code is compared trimmed, the year and month through the journal's key.
QString SqlLineasSubdiarioMes(const QString& subdiario, const QString& periodo, const QString& mes, long long desde,
                              long long hasta);
// One staged row: the markers take USUARIO, PERIODO, MES_OPERATIVO, NUMERO ASIENTO, FECHA, TC, SUCURSAL, NUMERO,
// LETRA, CABIMPORTE, CONCEPTO, then CUENTA, DESCRIPCION and IMPORTE of the debit side and of the credit side.
QString SqlInsertaAuxiliarSubdiarios();

// ---- Fixed assets and accounts.
QString SqlUltimoBien();
QString SqlUltimaNovedadBien(long long codigo);
QString SqlCuentaAdicional(const QString& codigo);
QString SqlCuenta(const QString& codigo);

}  // namespace lbc
