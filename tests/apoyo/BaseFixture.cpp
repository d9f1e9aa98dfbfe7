#include "BaseFixture.h"

#include "aplicacion/ObjetoAutomatizacion.h"
#include "aplicacion/Principal.h"
#include "aplicacion/mdiPrincipal.h"
#include "datos/EsquemaSqlite.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <QVariant>

#include <stdexcept>

namespace Fixture {

mdiPrincipal* VentanaPrincipal()
{
    return VentanaPrincipalAbierta();
}

std::shared_ptr<clsObjetoLocal> ContextoDemo(const QString& strUsuario, const QString& strClave)
{
    auto objContexto = std::make_shared<clsObjetoLocal>();
    objContexto->Establecer(QStringLiteral("EsTerminal"), false);
    objContexto->Establecer(QStringLiteral("glbstrCodigoUsuario"), strUsuario);
    objContexto->Establecer(QStringLiteral("glbstrClaveUsuario"), strClave);
    objContexto->Establecer(QStringLiteral("DevuelveEjercicio"), QStringLiteral("2008"));
    objContexto->Establecer(QStringLiteral("DevuelveNumeroInstalacion"), QStringLiteral("01"));
    objContexto->Establecer(QStringLiteral("DevuelveMonedaBase"), QStringLiteral("EUR"));
    objContexto->Establecer(QStringLiteral("DevuelveValorEuro"), 1);
    return objContexto;
}

namespace {

template <typename F>
void ConBase(const QString& strRuta, F fnTrabajo)
{
    const QString strNombre = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase objBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), strNombre);
        objBase.setDatabaseName(strRuta);
        if (!objBase.open())
            throw std::runtime_error(objBase.lastError().text().toStdString());
        QSqlQuery objAdjuntar(objBase);
        objAdjuntar.prepare(QStringLiteral("ATTACH DATABASE ? AS CORVANA"));
        objAdjuntar.addBindValue(Datos::RutaFicheroCorvana(strRuta));
        if (!objAdjuntar.exec())
            throw std::runtime_error(objAdjuntar.lastError().text().toStdString());
        fnTrabajo(objBase);
        objBase.close();
    }
    QSqlDatabase::removeDatabase(strNombre);
}

QSqlQuery Preparada(QSqlDatabase& objBase, const QString& strSql, const QVariantList& colValores)
{
    QSqlQuery objConsulta(objBase);
    if (!objConsulta.prepare(strSql))
        throw std::runtime_error(objConsulta.lastError().text().toStdString());
    for (const QVariant& varValor : colValores)
        objConsulta.addBindValue(varValor);
    if (!objConsulta.exec())
        throw std::runtime_error(objConsulta.lastError().text().toStdString());
    return objConsulta;
}

} // namespace

void AbrirPrograma(const QString& strRuta)
{
    Principal::grdoConexion = std::make_unique<Datos::clsConexion>();
    Principal::grdoConexion->Abrir(Cadena(strRuta));
    Principal::gstrModelo = QStringLiteral("190");
    Principal::gstrEjercicio = QStringLiteral("2008");
    Principal::gstrNumeroInstalacion = QStringLiteral("01");
    Principal::gstrCodigoUsuario = Principal::AnchoFijo(QStringLiteral("DEMO"), 8);
}

QString Cadena(const QString& strRuta)
{
    return QStringLiteral("DRIVER=SQLite3;DATABASE=") + strRuta;
}

void Ejecutar(const QString& strRuta, const QString& strSql, const QVariantList& colValores)
{
    ConBase(strRuta, [&](QSqlDatabase& objBase) { Preparada(objBase, strSql, colValores); });
}

QStringList Columna(const QString& strRuta, const QString& strSql, const QVariantList& colValores)
{
    QStringList colValoresLeidos;
    ConBase(strRuta, [&](QSqlDatabase& objBase) {
        QSqlQuery objConsulta = Preparada(objBase, strSql, colValores);
        while (objConsulta.next())
            colValoresLeidos.append(objConsulta.value(0).toString());
    });
    return colValoresLeidos;
}

QString CrearBase(const QString& strCarpeta)
{
    const QString strRuta = strCarpeta + QStringLiteral("/fiscal.db");
    Datos::CrearBaseDatosSqlite(strRuta);
    ConBase(strRuta, [](QSqlDatabase& objBase) {
        Preparada(objBase, QStringLiteral("INSERT INTO CORVANA.tbUsuarios VALUES ('DEMO', 'DEMO', '2', '01')"), {});
        for (const auto& [strCaja, strUnidad, strDescripcion] :
             {std::tuple{"01", "02", "Servicio de Cultura"}, std::tuple{"03", "04", "Área de Deportes"},
              std::tuple{"05", "06", "Intervención"}}) {
            Preparada(objBase, QStringLiteral("INSERT INTO tbUnidadesOrganizativas VALUES ('01', '2008', ?, ?, ?)"),
                      {QString::fromUtf8(strCaja), QString::fromUtf8(strUnidad), QString::fromUtf8(strDescripcion)});
            Preparada(objBase, QStringLiteral("INSERT INTO CORVANA.tbUnidadesOrganizativas VALUES ('2008', ?, ?, ?)"),
                      {QString::fromUtf8(strCaja), QString::fromUtf8(strUnidad), QString::fromUtf8(strDescripcion)});
        }
        const QString strPago = QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QList<QVariantList> colPagos = {
            {"2008", "01", "02", "A", "12345678Z", QString::fromUtf8("Gómez Peña, Ana"), "28079", "A", "", 100000, 15000},
            {"2008", "01", "02", "J", "12345678Z", QString::fromUtf8("Gómez Peña, Ana"), "28079", "A", "", 23456, 1},
            {"2008", "03", "04", "D", "B12345674", "Hermanos O'Neill, S.L.", "08019", "G", "01", -5025, 0},
            {"2008", "03", "04", "A", "X1234567L", "Schmidt, Hans", "41091", "L", "02", 50, 1},
            {"2008", "05", "06", "J", "00000000T", "Ruiz, Eva", "46250", "A", "", 77777, 777},
            {"2009", "01", "02", "A", "12345678Z", QString::fromUtf8("Gómez Peña, Ana"), "28079", "A", "", 99999, 9},
        };
        for (const QVariantList& colPago : colPagos)
            Preparada(objBase, strPago, colPago);
    });
    return strRuta;
}

} // namespace Fixture
