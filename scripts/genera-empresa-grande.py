#!/usr/bin/env python3
"""Fills a company database with a large fleet for the benchmarks: 10,000 vehicles, their cost centres and account
links, and 1,000,000 expense lines (each one a cash voucher of the cash subdiary: two journal lines and the expense
line's cost-centre line), spread over 2026, with the used numbers recorded and the talonario on the next one.

The file must be a company database the program made (connect to a new database name once: the program runs the
schema scripts), so the tables, views and indexes are the program's own. The demo fleet and its journal are
replaced. Rows are written straight in the engine's stored forms; the engine's row triggers, which convert values
written by T-SQL statements, are set aside while the rows go in and put back afterwards.

    python3 scripts/genera-empresa-grande.py CARPETA/GRANDE.db [--unidarios N] [--lineas N]
"""
import argparse
import datetime
import random
import sqlite3
import sys
import time

TABLAS = ("MA_UNIDARIOS", "TA_CCOSTO", "MA_CUENTASCCOSTO", "MV_ASIENTOS", "MV_ASIENTOSCCOSTO", "V_MV_CTROL_CPTE",
          "V_TA_CPTE")
CUENTAS = {"422001": ("Gasoil", 180000, 420000), "422002": ("Cubiertas", 600000, 1400000),
           "422003": ("Service y repuestos", 150000, 900000), "422004": ("Peajes", 20000, 90000),
           "422005": ("Seguro", 250000, 480000)}
PESOS = ["422001"] * 6 + ["422004"] * 3 + ["422003"] * 2 + ["422002", "422005"]
MARCAS = {"T": ["SCAN", "VOLV", "MBNZ", "IVEC"], "S": ["HELV", "SALT", "RAND", "BONA"], "C": ["FORD", "VWAG", "MBNZ", "IVEC"]}
TIPOS = {"T": "TRAC", "S": "SEMI", "C": "CHAS"}
MODELOS = {"T": "Tractor", "S": "Semirremolque", "C": "Camión"}
LETRAS = "ABCDEFGHJKLMNPRSTUVWXYZ"


def fecha(d):
    """A date in the engine's stored form."""
    return d.strftime("%Y-%m-%d 00:00:00.000")


def patente(i):
    """Distinct plates: the current format for most vehicles, the old one for every fifth."""
    if i % 5 == 0:
        n = i // 5
        return " %s%s%s%03d" % (LETRAS[n // (23 * 23 * 1000) % 23], LETRAS[n // (23 * 1000) % 23],
                                 LETRAS[n // 1000 % 23], n % 1000)
    return "A%s%03d%s%s" % (LETRAS[i // (1000 * 23 * 23) % 23], i % 1000, LETRAS[i // (1000 * 23) % 23],
                             LETRAS[i // 1000 % 23])


def compara_texto(a, b):
    """The engine's text order for the ASCII texts written here: case and trailing blanks ignored."""
    a, b = a.rstrip(" ").upper(), b.rstrip(" ").upper()
    return (a > b) - (a < b)


def codigo_ccosto(ident):
    return "V" + str(ident).rjust(3)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("base")
    ap.add_argument("--unidarios", type=int, default=10000)
    ap.add_argument("--lineas", type=int, default=1000000)
    args = ap.parse_args()
    inicio = time.time()
    rnd = random.Random(19)
    db = sqlite3.connect(args.base, isolation_level=None)
    if not db.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'MA_UNIDARIOS'").fetchone():
        sys.exit("%s no es una base de empresa del programa (no tiene MA_UNIDARIOS)" % args.base)
    # The indexes keep the engine's collations; dates are written in their canonical form, which sorts by date.
    for colacion in ("CI_AS", "CI_AS_EXPR", "TSQL_DATE"):
        db.create_collation(colacion, compara_texto)
    db.execute("PRAGMA synchronous = OFF")
    db.execute("PRAGMA journal_mode = MEMORY")
    db.execute("BEGIN")
    marcas = ",".join("'%s'" % t for t in TABLAS)
    disparadores = db.execute("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN (%s)"
                              % marcas).fetchall()
    for nombre, _ in disparadores:
        db.execute('DROP TRIGGER "%s"' % nombre)

    for sql in ("DELETE FROM MV_ASIENTOS", "DELETE FROM MV_ASIENTOSCCOSTO", "DELETE FROM V_MV_CTROL_CPTE",
                "DELETE FROM MA_CUENTASCCOSTO WHERE CCOSTO LIKE 'V%'", "DELETE FROM TA_CCOSTO WHERE CODIGO LIKE 'V_%'",
                "DELETE FROM MA_UNIDARIOS"):
        db.execute(sql)

    grabado = "02/01/2026"
    unidarios = []
    for i in range(1, args.unidarios + 1):
        tipo = "T" if i % 10 < 4 else ("S" if i % 10 < 8 else "C")
        anio = 2008 + i % 17
        vto = [datetime.date(2026, 1, 10) + datetime.timedelta(days=(i * k * 37) % 560) for k in (1, 2, 3)]
        unidarios.append((i, i, patente(i), TIPOS[tipo], MARCAS[tipo][i % 4], "%s %d" % (MODELOS[tipo], anio), anio,
                          "CV%07d" % i, fecha(vto[0]), "POL-%07d" % i, fecha(vto[1]), "VTV-%07d" % i, fecha(vto[2]),
                          None if tipo == "T" else (30000 if tipo == "S" else 9000),
                          None if tipo == "T" else (28 if tipo == "S" else 12),
                          tipo, 1, 1 if i % 5 else 0, 0, 0, ("Blanco", "Rojo", "Azul", "Gris")[i % 4], 40000 + i * 7))
    db.executemany("INSERT INTO MA_UNIDARIOS (IDREGISTRO, ID, PATENTE, TIPO_UNIDARIO, MARCA_UNIDARIO, MODELO, ANIO, "
                   "C_VERDE, VTO_C_VERDE, SEGURO, VTO_SEGURO, VTV, VTO_VTV, CAP_KILOS, CAP_PALLETS, TIPO, DISPONIBLE, "
                   "FLOTA_BASE, PUBLICIDAD, FRIO, P_COLOR, P_KILOMETRAJE) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", unidarios)
    db.executemany("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO, FechaHora_Grabacion) VALUES (?,?,0,?)",
                   [(codigo_ccosto(u[1]), u[2], grabado) for u in unidarios])
    db.executemany("INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, FechaHora_Grabacion, PORCENTAJE) VALUES (?,?,?,0)",
                   [(c, codigo_ccosto(u[1]), grabado) for u in unidarios for c in CUENTAS])

    # Vouchers in date order; entry numbers run per month of the cash subdiary.
    dias = sorted(rnd.randrange(365) for _ in range(args.lineas))
    asiento_mes = {}
    lineas, centros, control = [], [], []
    id_linea = 0

    def vuelca():
        db.executemany("INSERT INTO MV_ASIENTOS (ID, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, "
                       "CABIMPORTE, FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, "
                       "TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, "
                       "FECHAHORA_GRABACION, ESRESUMEN, ESAJUSTE, CONCILIADO) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,2026,' CJA','0001',?,'X','CAJ',?,'   1',1,'','   1','   1','ADMIN',?,0,0,0)",
                       lineas)
        db.executemany("INSERT INTO MV_ASIENTOSCCOSTO (ID, FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, "
                       "[DEBE-HABER], IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO, FECHAHORA_GRABACION) "
                       "VALUES (?,?,?,?,?,2,'D',?,2026,'CAJ',?,'   1','   1',?)", centros)
        db.executemany("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA','0001',?,'X')", control)
        lineas.clear(); centros.clear(); control.clear()

    for n, dia in enumerate(dias, 1):
        d = datetime.date(2026, 1, 1) + datetime.timedelta(days=dia)
        asiento_mes[d.month] = na = asiento_mes.get(d.month, 0) + 1
        u = unidarios[rnd.randrange(len(unidarios))]
        cuenta = rnd.choice(PESOS)
        detalle, bajo, alto = CUENTAS[cuenta]
        importe = rnd.randrange(bajo * 100, alto * 100) / 100.0
        numero = "%08d" % n
        f = fecha(d)
        grab = d.strftime("%d/%m/%Y") + " 10:00:00"
        pago = "111002" if importe > 300000 else "111001"
        lineas.append((2 * n - 1, f, d.month, na, pago, 1, importe, f, "H", importe, numero, detalle, grab))
        lineas.append((2 * n, f, d.month, na, cuenta, 2, importe, f, "D", importe, numero, detalle, grab))
        centros.append((n, f, d.month, na, cuenta, importe, codigo_ccosto(u[1]), grab))
        control.append((numero,))
        if len(centros) >= 50000:
            vuelca()
    vuelca()
    db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = ? WHERE CODIGO = ' CJA' AND TALONARIO = 1", (args.lineas + 1,))
    for tabla, ultimo in (("MA_UNIDARIOS", args.unidarios), ("MV_ASIENTOS", 2 * args.lineas),
                          ("MV_ASIENTOSCCOSTO", args.lineas)):
        db.execute("UPDATE __tsql_identity SET last = ? WHERE tbl = ?", (ultimo, tabla))
    for _, sql in disparadores:
        db.execute(sql)
    db.execute("COMMIT")
    db.close()
    print("%s: %d unidarios, %d líneas de gasto en %.1f s" % (args.base, args.unidarios, args.lineas,
                                                               time.time() - inicio))


if __name__ == "__main__":
    main()
