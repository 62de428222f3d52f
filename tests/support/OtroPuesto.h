#pragma once
// Another workstation holding the write lock of an SQLite file, from construction until suelta() (or the end of
// the object). It is a small program of its own, not a fork of the test process: a forked copy of a test process
// that has run other tests shares its pages, and every page the test then writes is copied while it waits for the
// lock, which can take longer than the command time-out being measured.
#include <QProcess>
#include <QString>

class OtroPuesto {
public:
    explicit OtroPuesto(const QString& archivo);
    ~OtroPuesto();
    OtroPuesto(const OtroPuesto&) = delete;
    OtroPuesto& operator=(const OtroPuesto&) = delete;

    // True once the other workstation holds the lock.
    bool bloquea() const { return bloquea_; }
    // Lets the lock go and waits for the other workstation to end; true when it ended cleanly.
    bool suelta();

private:
    QProcess proceso_;
    bool bloquea_ = false;
};
