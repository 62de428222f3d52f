// Configuration flags of the start-up, company data of a business unit, and the enabled VAT rates.
#include "BaseDemoTest.h"

#include "data/CargaConfiguracion.h"
#include "data/Configuracion.h"

namespace {

class CargaConfiguracionTest : public BaseDemoTest {
protected:
    // Stores the value as given (blanks kept); a null value removes the key.
    static void clave(const QString& nombre, const char* valor) {
        if (valor) GrabaCfg(nombre, QString::fromUtf8(valor), "", false, "DATOS", false);
        else GrabaCfg(nombre, "", "", false, "DATOS", true, true);
    }
};

}  // namespace

TEST_F(CargaConfiguracionTest, FlagsFollowTheirRules) {
    struct Caso {
        const char* maderera;
        bool esMaderera;
        const char* confidencialidad;
        bool esConfidencial;
    };
    const Caso casos[] = {
        {nullptr, false, nullptr, false}, {"NO", false, "SI", true},  {"no", false, "si", true},
        {" NO", true, "SI ", false},       {"S", true, "S", false},     {"", false, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maderera ? c.maderera : "(sin clave)");
        clave("MADERERA", c.maderera);
        clave("SS_CONFIDENCIALIDAD", c.confidencialidad);
        clave("UTILIZARFECHADIA", c.confidencialidad);
        CargarConfiguracion();
        EXPECT_EQ(gGlobales().gMaderera, c.esMaderera);
        EXPECT_EQ(gGlobales().gConfidencialidad, c.esConfidencial);
        EXPECT_EQ(gGlobales().gUtilizarFechaDia, c.esConfidencial);
        EXPECT_EQ(gGlobales().gTablaConfiguracion, "ta_configuracion");
    }
    EXPECT_EQ(gGlobales().gCantidadDecimales, "2");
    clave("CANTIDADDECIMALES", nullptr);
    CargarConfiguracion();
    EXPECT_EQ(gGlobales().gCantidadDecimales, " ");

    // Without a connection every key reads empty.
    clave("MADERERA", "SI");
    CargarConfiguracion();
    ASSERT_TRUE(gGlobales().gMaderera);
    gDB().gOpenFlag = false;
    CargarConfiguracion();
    EXPECT_FALSE(gGlobales().gMaderera);
    EXPECT_EQ(gGlobales().gCantidadDecimales, "");
}

TEST_F(CargaConfiguracionTest, CompanyDataFromTheUnitOrTheCompanyWideKeys) {
    struct Datos {
        QString razon, cuit, inicio, iibb, iva, pdv, domicilio;
    };
    const auto datos = [](const QString& unidad, const QString& pdvPrevio = "PDV?") {
        Datos d;
        d.pdv = pdvPrevio;
        DatosEmpresa(unidad, d.razon, d.cuit, d.inicio, d.iibb, d.iva, d.pdv, d.domicilio);
        return d;
    };

    const Datos central = datos("1");
    EXPECT_EQ(central.razon, "Transportes del Litoral - Santa Fe");
    EXPECT_EQ(central.cuit, "30-70000000-8");
    EXPECT_EQ(central.inicio, "15/06/2010");
    EXPECT_EQ(central.iibb, "901-765432-1");
    EXPECT_EQ(central.iva, "1");
    EXPECT_EQ(central.pdv, "0003");
    EXPECT_EQ(central.domicilio, "Ruta 11 km 455, Santa Fe");

    // A unit without a CUIT prints the company, with the unit's point of sale.
    const Datos deposito = datos(" 2 ");
    EXPECT_EQ(deposito.razon, "Transportes del Litoral S.A.");
    EXPECT_EQ(deposito.cuit, "30-70000000-8");
    EXPECT_EQ(deposito.inicio, "01/03/2005");
    EXPECT_EQ(deposito.iibb, "901-123456-7");
    EXPECT_EQ(deposito.pdv, "0007");
    EXPECT_EQ(deposito.domicilio, "Av. Belgrano 1234  2 B");

    const Datos empresa = datos("");
    EXPECT_EQ(empresa.razon, "Transportes del Litoral S.A.");
    EXPECT_EQ(empresa.pdv, "PDV?");

    // A unit with a CUIT but no address key of its own gets the company's address.
    clave("DOMICILIO_UN_1", nullptr);
    EXPECT_EQ(datos("1").domicilio, "Av. Belgrano 1234  2 B");
    EXPECT_EQ(datos("1").razon, "Transportes del Litoral - Santa Fe");
}

TEST_F(CargaConfiguracionTest, EnabledVatRates) {
    clave("PIVA", "21");
    clave("PIVAREC", "10,5");  // as the operator types it, with the decimal comma
    clave("PIVADIF", "27");
    clave("PIVADIF1", nullptr);
    clave("PIVADIF2", "");
    for (const auto& [alicuota, habilitada] : {std::pair{21.0f, true}, {10.5f, true}, {27.0f, true}, {2.5f, false},
                                                {0.0f, false}, {105.0f, false}}) {
        SCOPED_TRACE(alicuota);
        EXPECT_EQ(EsAlicuotaIVA(alicuota), habilitada);
    }
}
