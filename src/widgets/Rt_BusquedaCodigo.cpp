/*
 * Decides whether a key released in a coded text box opens the search list, and if so places,
 * sizes, fills and runs it. The small functions compute from strings and numbers alone;
 * MostrarBusquedaCodigo is the one that changes controls, guided by their answers. The box's Tag
 * drives the flow: it is checked as it stands, then turned into the search Tag, which serves for
 * the availability check, the size and the table.
 */
#include "widgets/Rt_BusquedaCodigo.h"

#include "platform/controls/BusquedaCodigo.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/StepRunner.h"

namespace {

constexpr float kSobreCaja = 20;
constexpr float kAncho = 3900;
constexpr float kAnchoFecha = 2295;

}  // namespace

bool TagSinBusquedaCodigo(const QString& Tag) {
    // The first two are compared trimmed, the others as the Tag stands.
    const QString recortado = Tag.trimmed();
    for (const char* t : {"TA_CODIGOSPOSTALES", "ZONA"})
        if (recortado.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    for (const char* t : {"V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES",
                          "MAPINFO_LOCALIDADESCP", "AP_COMPROBANTES", "NROPRCOSTO", "REC", "OT_E", "MA_CUENTASSUC"})
        if (Tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool TeclaIniciaBusquedaCodigo(int KeyCode) {
    // Tab (9), Enter (13), Escape (27) and the arrows (37 to 40) fall outside these ranges, so
    // moving about the form does not open the list; F12 (123) is just past the last one.
    return KeyCode == 8 || KeyCode == 32 || KeyCode == 46 || (KeyCode >= 48 && KeyCode <= 57) ||
           (KeyCode >= 65 && KeyCode <= 90) || (KeyCode >= 96 && KeyCode <= 122);
}

QPointF PosicionBusquedaCodigo(const QString& Modo, float boxLeft, float boxTop, const QList<QPointF>& niveles) {
    if (Modo == QLatin1String("0") && niveles.size() > 1) {
        float izquierda = 0, arriba = 0;
        const qsizetype n = std::min<qsizetype>(niveles.size(), 5);
        for (qsizetype i = 0; i < n; ++i) {
            izquierda += float(niveles[i].x());
            arriba += float(niveles[i].y());
        }
        const QPointF ultimo = niveles[n - 1];
        // With a box at 100, 200 in a frame at 300, 400 on a form at 1000, 2000, the sums are 1300
        // and 2400; taking off the form leaves 300 and 400, and adding the box gives 400 and, less
        // the 20, 580.
        return QPointF(izquierda - float(ultimo.x()) + boxLeft, arriba - float(ultimo.y()) + boxTop - kSobreCaja);
    }
    if (Modo == QLatin1String("0") || Modo == QLatin1String("1")) return QPointF(boxLeft, boxTop - kSobreCaja);
    return QPointF(0, 0);
}

QSizeF TamanoBusquedaCodigo(const QString& Tag, float boxWidth, float boxHeight) {
    float ancho = kAncho;
    // The width test comes first, so a "FECHA" box 4200 wide gets 4200, not 2295; one of exactly
    // 3900 is not wider and gets 2295.
    if (boxWidth > kAncho)
        ancho = boxWidth;
    else if (Tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0)
        ancho = kAnchoFecha;
    return QSizeF(ancho, 10 * boxHeight);
}

QString TagBusquedaCodigo(const QString& Tag) {
    return Tag.compare(QLatin1String("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0 ? QStringLiteral("V_TA_Cpte") : Tag;
}

QString TablaBusquedaCodigo(const QString& Tag) {
    return Tag.contains(QLatin1String("FIS_"), Qt::CaseInsensitive) ? Tag.mid(4) : Tag;
}

namespace {

// Left/Top of each container level up from the box, at most five, the form's own (screen) position last. An inner
// widget (a tab page) answers for the control that holds it.
QList<QPointF> NivelesContenedores(vb::TextBox& box) {
    QList<QPointF> niveles;
    QWidget* w = box.Container();
    // No container gives an empty list, and PosicionBusquedaCodigo then falls back on the box's
    // own corner.
    while (w && niveles.size() < 5) {
        if (auto* f = dynamic_cast<vb::Form*>(w)) {
            niveles << QPointF(f->Left(), f->Top());
            break;
        }
        if (auto* c = dynamic_cast<vb::CtlBase*>(w)) {
            niveles << QPointF(c->Left(), c->Top());
            w = c->Container();
        } else {
            w = w->parentWidget();
        }
    }
    return niveles;
}

}  // namespace

void MostrarBusquedaCodigo(vb::BusquedaCodigo& control, vb::TextBox& box, int& KeyCode, const QString& Modo) {
    const QString tagCaja = box.Tag();
    if (TagSinBusquedaCodigo(tagCaja)) return;
    const QString tag = TagBusquedaCodigo(tagCaja);
    if (!TeclaIniciaBusquedaCodigo(KeyCode)) return;
    // The starting values are the refusing ones: if either question fails, its step is skipped and
    // the list stays closed.
    bool disponible = false, abierta = true;
    vb::runSteps({[&] { disponible = control.BusquedaDisponible(tag); }, [&] { abierta = control.Visible(); }},
                 vb::ignoreErrors);
    if (!disponible || abierta) return;

    // The order matters: the list is shown before it takes the focus, and table and text are set
    // before the search runs, after which the list's code is read back into the box.
    vb::runSteps({[&] {
                      const QPointF p = PosicionBusquedaCodigo(
                          Modo, float(box.Left()), float(box.Top()),
                          Modo == QLatin1String("0") ? NivelesContenedores(box) : QList<QPointF>());
                      control.Move(qRound(p.x()), qRound(p.y()));
                  },
                  [&] {
                      const QSizeF t = TamanoBusquedaCodigo(tag, float(box.Width()), float(box.Height()));
                      control.SetWidth(qRound(t.width()));
                      control.SetHeight(qRound(t.height()));
                  },
                  [&] { control.SetVisible(true); }, [&] { control.SetFocus(); },
                  [&] {
                      if (control.Tabla().isEmpty()) control.SetTabla(TablaBusquedaCodigo(tag));
                  },
                  [&] { control.SetBuscar(box.Text()); }, [&] { control.Busqueda(); },
                  [&] { box.SetText(control.CodigoAnt()); }, [&] { control.SetVisible(true); }},
                 vb::ignoreErrors);
}
