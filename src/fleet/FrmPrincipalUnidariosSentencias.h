#pragma once
// Statement texts of the fleet main window: the numbering of vehicles without an ID, the vehicle combo, the fixed
// views and the vehicle condition every view adds, the lookup row limit taken out of a list, the saved views.
// Pure functions; the window runs what they return.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace flota {

// Vehicles that still lack a number, and the probe for an empty fleet.
QString SentenciaUnidariosSinId();
QString SentenciaPrimerUnidario();
// Gives one vehicle its number.
QString SentenciaNumeraUnidario(int16_t id, const QString& patente);

// The vehicle combo's rows and one entry: the plate, " - " and the model.
QString SentenciaComboUnidarios();
QString ItemComboUnidario(const QString& patente, const QString& modelo);

// The plate an entry of the vehicle combo names: its text before the first "-", trimmed; nullopt when the text
// holds no "-" (no plate can be read from it).
std::optional<QString> PatenteDelCombo(const QString& texto);

// The vehicle condition added to a statement: "AND " when the statement holds "WHERE" (case ignored), else
// "WHERE ", then the column compared trimmed with the trimmed plate (stored plates are right-justified).
QString AgregaCondicionUnidario(const QString& sql, const QString& columna, const QString& patente);

// The lookup row limit: the setting TopConsArt read as a number, 1000 when it reads as 0.
int LimiteConsultas(const QString& valorTopConsArt);
// Every "TOP <limite>" (case ignored) that no further digit follows, taken out of the statement.
QString QuitaLimiteConsultas(const QString& sql, int limite);

// The general list.
QString SentenciaGeneral();
// "Gastos": the expense lines, newest first; the period only when both dates are given.
QString SentenciaGastos(const std::optional<QDate>& desde, const std::optional<QDate>& hasta,
                        const std::optional<QString>& patente);
// "Resumen Gastos": the balance of each vehicle's cost centre, the period limiting the summed lines.
QString SentenciaResumenGastos(const std::optional<QDate>& desde, const std::optional<QDate>& hasta,
                               const std::optional<QString>& patente);
// "Vencimiento": the expiry dates.
QString SentenciaVencimiento(const std::optional<QString>& patente);

// The parameter "&Modificar" hands the journal-entry program: voucher type, the voucher identity rebuilt from its
// characters 1-4, 5-12 and its last one, account and date, each as the list shows it.
QString ParametroModificaAsiento(const QString& tc, const QString& comprobante, const QString& cuenta,
                                 const QString& fecha);

// The saved views of a program, and the favourite mark's prefix.
QString SentenciaVistasGuardadas(const QString& programa);

// The colour of an expiry cell shown dd/mm/yyyy against today: red before today, green on or after it; nullopt for
// an empty cell or a text that is no date (left as it is).
std::optional<uint32_t> ColorVencimiento(const QString& celda, const QDate& hoy);

constexpr uint32_t kRojoVencido = 255;
constexpr uint32_t kVerdeVigente = 65280;

}  // namespace flota
