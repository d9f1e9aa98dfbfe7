#include "plataforma/Error.h"
#include "plataforma/FlujoTexto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Plataforma::clsFlujoTexto;

namespace {
QByteArray Leer(const QString& strRuta)
{
    QFile objFichero(strRuta);
    return objFichero.open(QIODevice::ReadOnly) ? objFichero.readAll() : QByteArray("<no existe>");
}
} // namespace

class PruebaFlujoTexto : public QObject {
    Q_OBJECT

private slots:
    // ISO-8859-1, CR LF tras cada línea, "?" para lo que no cabe, nada más.
    void BytesExactos()
    {
        QTemporaryDir dirTemporal;
        const QString strRuta = dirTemporal.filePath("19008.TXT");
        clsFlujoTexto objFlujo(strRuta);
        objFlujo.EscribirLinea(QString::fromUtf8("PEÑA ÁLVAREZ"));
        objFlujo.EscribirLinea(QString::fromUtf8("€ Ÿ ł"));
        objFlujo.EscribirLinea(QString());
        // Un control dentro de la línea no la parte ni la descuadra.
        objFlujo.EscribirLinea(QStringLiteral("a\tb\r\nc") + QChar(0) + QChar(0x85) + QChar(0x7F));
        QCOMPARE(Leer(strRuta), QByteArray("<no existe>")); // nada llega antes de guardar
        objFlujo.Guardar();
        QCOMPARE(Leer(strRuta), QByteArray("PE\xD1" "A \xC1" "LVAREZ\r\n? ? ?\r\n\r\na?b??c???\r\n"));
        QCOMPARE(QDir(dirTemporal.path()).entryList(QDir::Files), QStringList{"19008.TXT"});
    }

    // Sin guardar, el destino queda como estaba y no quedan temporales.
    void SinGuardarNoTocaElDestino()
    {
        QTemporaryDir dirTemporal;
        const QString strRuta = dirTemporal.filePath("19008.TXT");
        {
            QFile objAnterior(strRuta);
            QVERIFY(objAnterior.open(QIODevice::WriteOnly));
            objAnterior.write("anterior");
        }
        {
            clsFlujoTexto objFlujo(strRuta);
            objFlujo.EscribirLinea(QStringLiteral("nuevo"));
        }
        QCOMPARE(Leer(strRuta), QByteArray("anterior"));
        QCOMPARE(QDir(dirTemporal.path()).entryList(QDir::Files), QStringList{"19008.TXT"});
    }

    void CarpetaInexistente()
    {
        try {
            clsFlujoTexto objFlujo(QStringLiteral("/no/existe/19008.TXT"));
            objFlujo.EscribirLinea(QStringLiteral("x"));
            objFlujo.Guardar();
            QFAIL("debía fallar");
        } catch (const clsError& objError) {
            QCOMPARE(objError.Numero(), Plataforma::ErrorFichero::RutaNoEncontrada);
        }
    }

    void DestinoQueEsCarpeta()
    {
        QTemporaryDir dirTemporal;
        QVERIFY(QDir(dirTemporal.path()).mkdir("19008.TXT"));
        try {
            clsFlujoTexto objFlujo(dirTemporal.filePath("19008.TXT"));
            objFlujo.EscribirLinea(QStringLiteral("x"));
            objFlujo.Guardar();
            QFAIL("debía fallar");
        } catch (const clsError& objError) {
            QVERIFY((objError.Numero() >= 52 && objError.Numero() <= 76) || objError.Numero() == 3004);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaFlujoTexto)
#include "PruebaFlujoTexto.moc"
