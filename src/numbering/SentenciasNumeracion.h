#pragma once
// Statement texts of the voucher and journal-entry numbering (the exact blanks matter: the suite's other programs
// write the same texts). TC4 is a voucher type in its stored form (TCAlmacenado); L a letter already checked with
// LetraValida. Texts go in through the literal helpers, numbers as parsed numbers.
#include <QString>
#include <cstdint>

// ---- Talonario choice.
// " AND (LETRAs LIKE('%A%')) "
QString FiltroTalonarioLetra(const QString& Letra);
// " AND A_SUC_DEFAULT = '0002'"
QString FiltroTalonarioSucursal(const QString& Sucursal);
// Whether any talonario meets the branch filter.
QString SentenciaTalonariosConFiltro(const QString& TC4, const QString& Filtro);
// The talonarios in the order they are tried: those of the unit first when a unit is given.
QString SentenciaTalonarios(const QString& TC4, const QString& Filtro, const QString& UNegocio);
// Every talonario of the type, no unit and no filter.
QString SentenciaTalonariosTodos(const QString& TC4);

// ---- Next voucher number. Tabla: MV_VIAJES or V_MV_STOCK.
QString SentenciaExisteIdentidad(const QString& Tabla, const QString& TC4, const QString& Sucursal,
                                 const QString& Numero, const QString& Letra);
QString SentenciaMaximaIdentidad(const QString& Tabla, const QString& TC4, const QString& Sucursal,
                                 const QString& Letra);
QString SentenciaMaximoEnAsientos(const QString& TC4, const QString& Sucursal, const QString& Letra);
QString SentenciaExisteOrdenCompra(const QString& TC4, const QString& Sucursal, const QString& Numero,
                                   const QString& Letra);
QString SentenciaMaximaOrdenCompra(const QString& TC4, const QString& Sucursal, const QString& Letra);
// Frees a proposed number in the control table unless a journal line carries it.
QString SentenciaLiberaControl(const QString& TC4, const QString& Sucursal, const QString& Numero,
                               const QString& Letra);
QString SentenciaComprobanteEnAsiento(const QString& TC4, const QString& Sucursal, const QString& Numero,
                                      const QString& Letra, const QString& Cuenta, bool ConNolock);

// ---- Validation and recording.
QString SentenciaTalonariosDeSucursal(const QString& TC4, const QString& L, const QString& Sucursal);
QString SentenciaTalonarioValidado(const QString& TC4, int16_t Talonario);
QString SentenciaTalonarioARegistrar(const QString& TC4, int16_t Talonario);
QString SentenciaTalonarioOtroSistema(const QString& TC4, const QString& Sistema, int16_t Talonario);
QString SentenciaTipoComprobante(const QString& TC4);
// Moves the numbering position of letter L to ProximoNumero.
QString SentenciaPosicionTalonario(const QString& TC4, const QString& L, const QString& ProximoNumero,
                                   int16_t Talonario);
QString SentenciaPosicionOtroSistema(const QString& TC4, const QString& Sistema, const QString& L,
                                     const QString& ProximoNumero, int16_t Talonario);
// CRLF, the INSERT of the used number (ProximoNumero - 1), CRLF.
QString SentenciaControlComprobante(const QString& TC4, const QString& Sucursal, const QString& ProximoNumero,
                                    const QString& L);

// ---- Journal-entry numbers.
QString SentenciaSubdiarioComprobante(const QString& TC4);
QString SentenciaSubdiario(const QString& Subdiario);
// The filter of one month, period and subdiary; a blank subdiary also matches the mark of code 255 + "RS".
QString FiltroNumeroAsiento(const QString& MesOperativo, const QString& Periodo, const QString& TipoReg);
QString SentenciaMaximoAsiento(const QString& Filtro);
QString SentenciaAsientoCCostoTomado(const QString& Filtro, int32_t Numero);
QString SentenciaMaximoAsientoCCosto(const QString& Filtro);

// ---- Withholding accounts.
QString SentenciaCuentasIVA();
