/*
 * Stages the task rows of a voucher or, for a task sheet that has no planned tasks, the entries of
 * the task's diary. AgregaTareas sets the section title, then reads the planned tasks; if there
 * are rows it writes them and ends. Only an empty result together with a filled IdTarea leads to
 * the diary query, which reuses the same recordset. Both paths build a FilaTarea, format its time
 * through Tiempo and write it under the key taken from the voucher at the start.
 */
#include "printing/AgregaTareas.h"

#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/FilaStaging.h"
#include "printing/SentenciasDetalle.h"
#include "printing/PasoStaging.h"
#include "printing/SeccionesComprobante.h"
#include "printing/TextosTareas.h"

namespace {

QString Moneda(const ado::Recordset& rs, const QString& campo) {
    return vb::CStr(FmtMoneda(TextoDe(rs, campo), int32_t(-1), false, 0));
}

// The printed time of a duration field: six blanks for a work order whose amounts are hidden; an empty duration
// prints empty (the row is still staged).
QString Tiempo(const ComprobanteEnStaging& c, const QString& duracion) {
    // Tested before the empty duration, so a hidden time prints as six blanks whether or not there
    // was one.
    if (TipoTiene(c.TC, rasgo::OcultaImportes) && c.NoMostrarImportesEnOT) return QString(6, QLatin1Char(' '));
    if (vb::Trim(duracion).isEmpty()) return QString();
    // Remains empty if the duration cannot be formatted; the nested step keeps that from costing
    // the whole row.
    QString tiempo;
    Paso(QStringLiteral("Duración de la tarea"), [&] { tiempo = FormatoDuracion(vb::Variant(duracion)); });
    return tiempo;
}

// Opens the rows of a statement; false when it cannot be read (the data layer has reported it).
bool Abre(const QString& sql, ado::Recordset& rs) {
    bool abierto = false;
    Paso(QStringLiteral("Tareas"), [&] {
        gDB().AbrirRecordset(sql, rs);
        abierto = rs.State() != 0;
    });
    return abierto;
}

}  // namespace

void AgregaTareas(ComprobanteEnStaging& c) {
    DB_Dll& db = gDB();
    const ClaveFila k = ClaveDe(c);
    c.TituloSeccion = TituloTareas(c.TC);
    const suite::UtilTextos& util = suite::gUtilTextos();

    ado::Recordset rs;
    // A failed read ends here and is not taken for a task without planned rows, so the diary is
    // not tried.
    if (!Abre(SentenciaTareas(c.Where, c.IdTarea), rs)) return;
    if (!rs.Eof()) {
        InsertaTituloSeccion(c);
        while (!rs.Eof()) {
            Paso(QStringLiteral("Tarea"), [&] {
                const QString tarea = vb::Trim(TextoDe(rs, QStringLiteral("IDTAREA")));
                // Filled by position: task, text, time, hourly value, total, hourly value without
                // VAT. Reordering the fields of FilaTarea would misplace them silently, since all
                // are texts.
                const FilaTarea f{tarea,
                                  vb::Trim(TextoDe(rs, QStringLiteral("Descripcion"))),
                                  Tiempo(c, TextoDe(rs, QStringLiteral("Horas"))),
                                  Moneda(rs, QStringLiteral("ValorHora")),
                                  Moneda(rs, QStringLiteral("Total")),
                                  Moneda(rs, QStringLiteral("valorHora_S_Iva"))};
                EscribeFila(FilaDeTarea(k, f));
                // Only RTF text earns a second row. It is written after the task's main row and in
                // a step of its own, so a failure here leaves the main row staged.
                QString adicional = TextoDe(rs, QStringLiteral("descripcionadicional"));
                if (EsTextoRTF(adicional))
                    Paso(QStringLiteral("Descripción de la tarea"),
                         [&] { EscribeFila(FilaDeTareaRTF(k, tarea, CorrigeAcentosRTF(adicional))); });
            });
            // Without this break a cursor that cannot advance would stage the same task forever.
            if (!Paso(QStringLiteral("Siguiente tarea"), [&] { rs.MoveNext(); })) break;
        }
        db.CierraRecordset(rs);
        return;
    }
    // Closed before the diary query opens on the same recordset.
    db.CierraRecordset(rs);
    if (c.IdTarea.isEmpty()) return;

    // A task sheet without planned rows prints the task's diary, its band even when there is no entry.
    if (!Abre(SentenciaDiarios(c.Where, c.IdTarea), rs)) return;
    InsertaTituloSeccion(c);
    while (!rs.Eof()) {
        Paso(QStringLiteral("Diario"), [&] {
            const QString descripcion = vb::Trim(TextoDe(rs, QStringLiteral("Descripcion")));
            const QString observaciones = TextoDe(rs, QStringLiteral("Observaciones"));
            // Emptiness is judged on the cleaned observations, but the row receives them as read,
            // placed after the description behind an RTF opening.
            const QString texto = vb::Trim(util.LimpiaComillas(observaciones)).isEmpty()
                                      ? descripcion
                                      : QStringLiteral("{\\rtf1\\ansi ") + descripcion + QStringLiteral("\r\n ") +
                                            observaciones;
            // Diary entries print no amounts, so the three value columns get a fixed "0".
            const FilaTarea f{vb::Trim(TextoDe(rs, QStringLiteral("IDTAREA"))), texto,
                              Tiempo(c, TextoDe(rs, QStringLiteral("Minutos"))), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("0")};
            EscribeFila(FilaDeTarea(k, f));
        });
        if (!Paso(QStringLiteral("Siguiente entrada del diario"), [&] { rs.MoveNext(); })) break;
    }
    db.CierraRecordset(rs);
}
