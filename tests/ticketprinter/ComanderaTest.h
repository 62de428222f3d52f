#pragma once
// What the ticket printer's tests share: records of Comanderas.cfg written byte by byte at the offsets the suite's
// configuration tool uses, and a pseudo-terminal standing for the serial ticket printer.
#include "platform/suite/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// This workstation's key as the configuration tool writes it.
inline QString EstacionLocal() {
    return suite::gInfoSistema().NombreMaquina() + QLatin1Char('|') + suite::gInfoSistema().UsuarioSistema();
}

struct Registro {
    QString Estacion = EstacionLocal();
    QString Nombre = QStringLiteral("COCINA");
    QString Puerto = QStringLiteral("COM3");
    QString Encabezado1, Encabezado2, Pie;
    bool ConEncabezado1 = false, ConEncabezado2 = false, ConComprobante = false, ConCliente = false, ConPie = false,
         DosLineas = false;
    char Relleno = '\0';  // what fills the rest of a field
};

// The 910 bytes of a record.
inline QByteArray RegistroComandera(const Registro& r) {
    QByteArray b(910, r.Relleno);
    const auto pon = [&](int desde, int ancho, const QString& texto) {
        const QByteArray e = vb::cp1252::encode(texto).left(ancho);
        b.replace(desde, e.size(), e);
    };
    const auto bandera = [](bool si) { return si ? QStringLiteral("S") : QString(); };
    pon(0, 254, r.Estacion);
    pon(254, 150, r.Nombre);
    pon(404, 5, r.Puerto);
    pon(411, 1, bandera(r.ConEncabezado1));
    pon(412, 150, r.Encabezado1);
    pon(562, 1, bandera(r.ConEncabezado2));
    pon(563, 150, r.Encabezado2);
    pon(713, 1, bandera(r.ConComprobante));
    pon(714, 1, bandera(r.ConCliente));
    pon(715, 1, bandera(r.ConPie));
    pon(716, 150, r.Pie);
    pon(907, 1, bandera(r.DosLineas));
    return b;
}

// Comanderas.cfg of the program folder, holding these bytes.
inline void EscribeComanderas(const QByteArray& contenido) {
    QFile f(vb::App::path() + QStringLiteral("/Comanderas.cfg"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(contenido);
}
inline void EscribeComanderas(const QList<Registro>& registros) {
    QByteArray todo;
    for (const Registro& r : registros) todo += RegistroComandera(r);
    EscribeComanderas(todo);
}

// A pseudo-terminal whose slave is serial port n (UNIDARIOS_COM<n>) while it lives.
class Pty {
public:
    explicit Pty(int puerto = 3) : variable_(QByteArray("UNIDARIOS_COM") + QByteArray::number(puerto)) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) esclavo_ = QString::fromLocal8Bit(ptsname(master_));
        qputenv(variable_.constData(), esclavo_.toLocal8Bit());
    }
    ~Pty() {
        qunsetenv(variable_.constData());
        if (master_ >= 0) ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool valido() const { return !esclavo_.isEmpty(); }
    QString esclavo() const { return esclavo_; }

    // Everything the printer has received so far: read until the line stays quiet for a moment.
    QByteArray lee() const {
        QByteArray leido;
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 100) > 0) {
            char buf[4096];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            leido.append(buf, n);
        }
        return leido;
    }

    // Whether this process still holds the slave open.
    bool abierto() const {
        for (int fd = 0; fd < 1024; ++fd) {
            char ruta[64], destino[256];
            snprintf(ruta, sizeof ruta, "/proc/self/fd/%d", fd);
            const ssize_t n = readlink(ruta, destino, sizeof destino - 1);
            if (n > 0 && QString::fromLocal8Bit(destino, n) == esclavo_) return true;
        }
        return false;
    }

private:
    QByteArray variable_;
    int master_ = -1;
    QString esclavo_;
};
