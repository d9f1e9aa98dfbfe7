#include "GuionPresentador.h"
#include "InterfazPrueba.h"

#include "aplicacion/Principal.h"
#include "modelo190/clsFiscal.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Plataforma;
using Guion::Teclear;
using Guion::Textos;

// El diálogo del presentador unido a un clsFiscal, sin base de datos: disposición,
// movimientos entre listas, fases, teclas y la validación de los datos del presentador.
class PruebaPresentador : public QObject {
    Q_OBJECT

    std::unique_ptr<InterfazPrueba> mobjInterfaz;
    std::unique_ptr<clsFiscal> mobjFiscal;
    std::unique_ptr<frmPresentador> mfrm;

    void Unidades(const QStringList& colEntradas) { mfrm->lstOpciones[0]->addItems(colEntradas); }

    static void Seleccionar(QListWidget* lst, const QList<int>& colFilas)
    {
        lst->clearSelection();
        for (int intFila : colFilas)
            lst->item(intFila)->setSelected(true);
    }

    // Todo relleno y válido: Siguiente debe aceptar.
    void RellenarValido()
    {
        mfrm->txtNIF->setText(QStringLiteral("12345678Z"));
        mfrm->txtNombre1->setText(QStringLiteral("AYUNTAMIENTO"));
        mfrm->txtTelefono->setText(QStringLiteral("912345678"));
        mfrm->txtNombre2->setText(QStringLiteral("GOMEZ ANA"));
        mfrm->optSoporte[1]->setChecked(true);
    }

    bool Marcada(const QLineEdit* txt) const
    {
        return txt->palette().color(QPalette::Base) == frmPresentador::ColorEscritorio();
    }

private slots:
    void init()
    {
        Principal::ReiniciarGlobales();
        mobjInterfaz = std::make_unique<InterfazPrueba>();
        mobjFiscal = std::make_unique<clsFiscal>();
        mfrm = std::make_unique<frmPresentador>();
        mobjFiscal->mfrmPresentador = mfrm.get();
        mfrm->objIndicador = mobjFiscal.get();
    }

    void cleanup()
    {
        mfrm.reset();
        mobjFiscal.reset();
        mobjInterfaz.reset();
    }

    void DisposicionInicial()
    {
        frmPresentador& frm = *mfrm;
        QCOMPARE(frm.ArribaTwips(frm.fmeBotones), 3000);
        QCOMPARE(frm.AltoTwips(frm.fmeRetenedor190), 0);
        QCOMPARE(frm.AltoTwips(frm.fmeResumen), 0);
        QCOMPARE(frm.AltoTwips(&frm), 3000 + 615 + 345);
        QCOMPARE(frm.height(), Pixeles(3960));
        QCOMPARE(frm.width(), Pixeles(9585));
        // Unos cuantos sitios del diseño, en twips y en píxeles.
        QCOMPARE(frm.RectanguloTwips(frm.lstCriterio2), QRect(5160, 975, 4305, 810));
        QCOMPARE(frm.lstCriterio2->geometry(), QRect(Pixeles(5160), Pixeles(975), Pixeles(4305), Pixeles(810)));
        QCOMPARE(frm.RectanguloTwips(frm.txtNombre2), QRect(4440, 1440, 5055, 285));
        QCOMPARE(frm.txtNombre2->parentWidget(), frm.fmeRetenedor190);
        QCOMPARE(frm.RectanguloTwips(frm.chkComplementaria[1]), QRect(2280, 140, 1095, 375));
        QCOMPARE(frm.chkComplementaria[1]->parentWidget(), frm.fmeComplementaria);
        QCOMPARE(frm.cboAlmacenarenBD->parentWidget(), &frm);
        QCOMPARE(frm.RectanguloTwips(frm.cboAlmacenarenBD), QRect(7680, 6000, 1815, 315));
        QCOMPARE(frm.RectanguloTwips(frm.cmdImprimir), QRect(8160, 120, 1215, 495));

        QVERIFY(frm.findChild<QListWidget*>(QStringLiteral("lstOpciones_0")));
        QVERIFY(frm.findChild<QPushButton*>(QString::fromUtf8("cmdAñadirCriterio_1")));
        QVERIFY(frm.findChild<QRadioButton*>(QStringLiteral("optSoporte_1")));
        QCOMPARE(frm.findChild<QLabel*>(QStringLiteral("lblModelo_3"))->text(),
                 QStringLiteral("VXCKGYDLOSDVO DEL GASTO"));

        QCOMPARE(frm.cmdAceptar->text(), QStringLiteral("Siguiente"));
        QVERIFY(!frm.cmdAceptar->isEnabled());
        QVERIFY(!frm.cmdImprimir->isEnabled());
        QVERIFY(!frm.txtNJusAnterior->isEnabled());
        QVERIFY(!frm.optSoporte[0]->isChecked() && !frm.optSoporte[1]->isChecked());
        QVERIFY(!frm.chkComplementaria[0]->isChecked() && !frm.chkComplementaria[1]->isChecked());
        QCOMPARE(frm.lblNumPerceptores->text(), QStringLiteral(" "));
        QCOMPARE(frm.txtNIF->maxLength(), 9);
        QCOMPARE(frm.txtNombre1->maxLength(), 40);
        QCOMPARE(frm.txtTelefono->maxLength(), 9);
        QCOMPARE(frm.txtNombre2->maxLength(), 40);
        QCOMPARE(frm.txtNJusAnterior->maxLength(), 13);
        QCOMPARE(frm.lstOpciones[1]->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(frm.lstCriterio4->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!(frm.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(frm.windowFlags() & Qt::WindowTitleHint));
    }

    void SoloSeSalePorLosBotones()
    {
        mfrm->show();
        QTest::keyClick(mfrm.get(), Qt::Key_Escape);
        QVERIFY(mfrm->isVisible());
        QVERIFY(!mfrm->close());
        QVERIFY(mfrm->isVisible());
        mfrm->Tag = QStringLiteral("x");
        mfrm->cmdCancelar->click();
        QVERIFY(!mfrm->isVisible());
        QCOMPARE(mfrm->Tag, QString());
    }

    void MoverUnidadesYAlturas()
    {
        frmPresentador& frm = *mfrm;
        Unidades({"01-02   A", "03-04   B", "05-06   C", "07-08   D"});
        Seleccionar(frm.lstOpciones[0], {0, 2, 3});
        frm.cmdAñadirCriterio[0]->click();
        QCOMPARE(Textos(frm.lstCriterio2), QStringList({"01-02   A", "05-06   C", "07-08   D"}));
        QCOMPARE(Textos(frm.lstOpciones[0]), QStringList({"03-04   B"}));
        QVERIFY(frm.cmdAceptar->isEnabled());
        QCOMPARE(frm.AltoTwips(frm.fmeRetenedor190), 3800);
        QCOMPARE(frm.ArribaTwips(frm.fmeBotones), 6800);
        QCOMPARE(frm.AltoTwips(&frm), 7760);
        QVERIFY(!frm.fmeRetenedor190->isHidden());

        // De vuelta van al final, en su orden; al quedarse sin unidades se pliega.
        Seleccionar(frm.lstCriterio2, {1, 2});
        frm.cmdQuitarCriterio[0]->click();
        QCOMPARE(Textos(frm.lstOpciones[0]), QStringList({"03-04   B", "05-06   C", "07-08   D"}));
        QVERIFY(frm.cmdAceptar->isEnabled());
        frm.txtNombre1->setText(QStringLiteral("SE CONSERVA"));
        Seleccionar(frm.lstCriterio2, {0});
        frm.cmdQuitarCriterio[0]->click();
        QVERIFY(!frm.cmdAceptar->isEnabled());
        QCOMPARE(frm.AltoTwips(frm.fmeRetenedor190), 0);
        QCOMPARE(frm.ArribaTwips(frm.fmeBotones), 3075);
        QCOMPARE(frm.AltoTwips(&frm), 3075 + 615 + 345);
        QCOMPARE(frm.txtNombre1->text(), QStringLiteral("SE CONSERVA"));

        // Sin nada seleccionado no se mueve nada.
        frm.lstOpciones[0]->clearSelection();
        frm.cmdAñadirCriterio[0]->click();
        QCOMPARE(frm.lstOpciones[0]->count(), 4);
    }

    void TiposDePago()
    {
        frmPresentador& frm = *mfrm;
        Unidades({"01-02   A"});
        frm.lstCriterio4->addItems({"A - Anticipo de Caja Fija", "J - Pagos a Justificar", "D - Pago Directo"});
        Seleccionar(frm.lstOpciones[0], {0});
        frm.cmdAñadirCriterio[0]->click();
        // Sin ningún tipo seleccionado Siguiente sigue disponible.
        Seleccionar(frm.lstCriterio4, {0, 1, 2});
        frm.cmdQuitarCriterio[1]->click();
        QCOMPARE(frm.lstCriterio4->count(), 0);
        QCOMPARE(frm.lstOpciones[1]->count(), 3);
        QVERIFY(frm.cmdAceptar->isEnabled());
        QCOMPARE(frm.AltoTwips(&frm), 7760);
        // En la lista de tipos disponibles sólo se elige uno cada vez.
        frm.lstOpciones[1]->item(0)->setSelected(true);
        frm.lstOpciones[1]->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
        frm.cmdAñadirCriterio[1]->click();
        QCOMPARE(Textos(frm.lstCriterio4), QStringList({"D - Pago Directo"}));
    }

    void DobleClic()
    {
        frmPresentador& frm = *mfrm;
        Unidades({"01-02   A", "03-04   B"});
        frm.show();
        auto fnDobleClic = [](QListWidget* lst, int intFila) {
            const QPoint pntCentro = lst->visualItemRect(lst->item(intFila)).center();
            QTest::mouseClick(lst->viewport(), Qt::LeftButton, Qt::NoModifier, pntCentro);
            QTest::mouseDClick(lst->viewport(), Qt::LeftButton, Qt::NoModifier, pntCentro);
        };
        fnDobleClic(frm.lstOpciones[0], 1);
        QCOMPARE(Textos(frm.lstCriterio2), QStringList({"03-04   B"}));
        fnDobleClic(frm.lstCriterio2, 0);
        QCOMPARE(Textos(frm.lstOpciones[0]), QStringList({"01-02   A", "03-04   B"}));
        QVERIFY(!frm.cmdAceptar->isEnabled());

        // Con las cajas bloqueadas (segunda fase) no se mueve nada.
        fnDobleClic(frm.lstOpciones[0], 0);
        frm.BloquearDesbloquearCajas(true);
        fnDobleClic(frm.lstOpciones[0], 0);
        fnDobleClic(frm.lstCriterio2, 0);
        QCOMPARE(Textos(frm.lstCriterio2), QStringList({"01-02   A"}));
        QCOMPARE(Textos(frm.lstOpciones[0]), QStringList({"03-04   B"}));
        frm.hide();
    }

    void BloquearDesbloquear()
    {
        frmPresentador& frm = *mfrm;
        frm.BloquearDesbloquearCajas(true);
        for (int i = 0; i < 2; ++i)
            QVERIFY(!frm.cmdAñadirCriterio[i]->isEnabled() && !frm.cmdQuitarCriterio[i]->isEnabled());
        QVERIFY(!frm.chkComplementaria[0]->isEnabled());
        QVERIFY(!frm.txtNJusAnterior->isEnabled());
        QVERIFY(frm.cmdImprimir->isEnabled());
        // Los datos del retenedor, el soporte y el almacenamiento siguen editables.
        QVERIFY(frm.txtNIF->isEnabled() && frm.optSoporte[0]->isEnabled() && frm.cboAlmacenarenBD->isEnabled());
        frm.BloquearDesbloquearCajas(false);
        QVERIFY(frm.cmdAñadirCriterio[0]->isEnabled());
        QVERIFY(frm.chkComplementaria[1]->isEnabled());
        QVERIFY(!frm.cmdImprimir->isEnabled());
    }

    void CasillasComplementariaSustitutiva()
    {
        frmPresentador& frm = *mfrm;
        frm.chkComplementaria[0]->click();
        QVERIFY(frm.txtNJusAnterior->isEnabled());
        frm.txtNJusAnterior->setText(QStringLiteral("123"));
        frm.chkComplementaria[1]->click();
        QVERIFY(frm.chkComplementaria[1]->isChecked());
        QVERIFY(!frm.chkComplementaria[0]->isChecked());
        frm.chkComplementaria[1]->click();
        QVERIFY(!frm.chkComplementaria[0]->isChecked() && !frm.chkComplementaria[1]->isChecked());
        QVERIFY(frm.txtNJusAnterior->isEnabled());
        QCOMPARE(frm.txtNJusAnterior->text(), QStringLiteral("123"));
    }

    void SiguienteValidaYOculta()
    {
        frmPresentador& frm = *mfrm;
        Unidades({"01-02   A"});
        Seleccionar(frm.lstOpciones[0], {0});
        frm.cmdAñadirCriterio[0]->click();
        frm.show();
        frm.cmdAceptar->click();
        // Faltan datos: avisa y se queda.
        QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
        QVERIFY(frm.isVisible());
        QCOMPARE(frm.Tag, QString());
        RellenarValido();
        frm.cmdAceptar->click();
        QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.Tag, QStringLiteral("ACEPTAR"));
        QVERIFY(frm.cmdImprimir->isEnabled());
        QVERIFY(!frm.cmdAñadirCriterio[0]->isEnabled());
        QVERIFY(!frm.fmeComplementaria->isEnabled());
    }

    void GenerarFicheroFallidoNoCambiaNada()
    {
        frmPresentador& frm = *mfrm;
        frm.BloquearDesbloquearCajas(true);
        frm.cmdAceptar->setEnabled(true);
        frm.cmdAceptar->setText(QStringLiteral("Generar Fichero"));
        frm.show();
        frm.cmdAceptar->click();
        QCOMPARE(frm.cmdAceptar->text(), QStringLiteral("Generar Fichero"));
        QVERIFY(frm.cmdAceptar->isEnabled());
        QCOMPARE(frm.cmdCancelar->text(), QStringLiteral("Cancelar"));
        QVERIFY(frm.isVisible());
        frm.cmdCancelar->click();
        QVERIFY(!frm.isVisible());
    }

    void LimiteDeImpresion_data()
    {
        QTest::addColumn<int>("intUnidades");
        QTest::addColumn<bool>("blnAviso");
        QTest::newRow("51 unidades") << 51 << false;
        QTest::newRow("52 unidades") << 52 << true;
    }

    void LimiteDeImpresion()
    {
        QFETCH(int, intUnidades);
        QFETCH(bool, blnAviso);
        QStringList colUnidades;
        for (int i = 0; i < intUnidades; ++i)
            colUnidades.append(QStringLiteral("''%1''").arg(1000 + i));
        mobjFiscal->mstrUOS = colUnidades.join(QLatin1Char(','));
        mfrm->BloquearDesbloquearCajas(true);
        mfrm->cmdImprimir->click();
        const QString strAviso =
            QString::fromUtf8("El número de unidades organizativas seleccionadas excede de las permitidas para "
                              "imprimir sin haber generado previamente el fichero.\r\rAlmacene primero el fichero y "
                              "después imprimalo desde el menú ''Declaración > Mantenimiento'' ");
        bool blnHayAviso = false;
        for (const auto& objMensaje : mobjInterfaz->colMensajes) {
            if (objMensaje.strTexto == strAviso) {
                blnHayAviso = true;
                QCOMPARE(objMensaje.intIcono, enuIcono::Exclamacion);
                QCOMPARE(objMensaje.intBotones, enuBotones::Aceptar);
                QCOMPARE(objMensaje.strTitulo, QCoreApplication::applicationName());
            }
        }
        QCOMPARE(blnHayAviso, blnAviso);
    }

    void ElFocoDevuelveElColor()
    {
        for (QLineEdit* txt : {mfrm->txtNIF, mfrm->txtNombre1, mfrm->txtTelefono, mfrm->txtNombre2,
                               mfrm->txtNJusAnterior}) {
            frmPresentador::PonerFondo(txt, frmPresentador::ColorEscritorio());
            QFocusEvent objFoco(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(txt, &objFoco);
            QCOMPARE(txt->palette().color(QPalette::Base), frmPresentador::ColorVentana());
        }
    }

    void Teclas_data()
    {
        QTest::addColumn<QString>("strCaja");
        QTest::addColumn<QString>("strTecleado");
        QTest::addColumn<QString>("strResultado");
        QTest::addColumn<int>("intPitidos");
        QTest::newRow("NIF") << "txtNIF" << "x1-2 a" << "X12A" << 2;
        QTest::newRow("NIF, 9 como mucho") << "txtNIF" << "1234567890Z" << "123456789" << 0;
        QTest::newRow("nombre") << "txtNombre1" << QString::fromUtf8("d'ña.á") << QString::fromUtf8("DÑA.á") << 1;
        QTest::newRow("teléfono") << "txtTelefono" << "91 a234" << "91234" << 2;
        QTest::newRow("contacto") << "txtNombre2" << QString::fromUtf8("o'ñ 5á_") << QString::fromUtf8("O'Ñ _") << 2;
        QTest::newRow("declaración anterior") << "txtNJusAnterior" << "12345678901234x" << "1234567890123" << 1;
    }

    void Teclas()
    {
        QFETCH(QString, strCaja);
        QFETCH(QString, strTecleado);
        QFETCH(QString, strResultado);
        QFETCH(int, intPitidos);
        auto* txt = mfrm->findChild<QLineEdit*>(strCaja);
        QVERIFY(txt);
        txt->setEnabled(true);
        Teclear(txt, strTecleado);
        QCOMPARE(txt->text(), strResultado);
        QCOMPARE(mobjInterfaz->intPitidos, intPitidos);
    }

    // Validación de los datos del presentador.
    void Validacion_data()
    {
        QTest::addColumn<QStringList>("colCajas"); // NIF, nombre, teléfono, contacto, declaración anterior
        QTest::addColumn<int>("intSoporte");        // -1 ninguno
        QTest::addColumn<int>("intCasilla");        // -1 ninguna
        QTest::addColumn<QString>("strMensaje");    // vacío: válido
        QTest::addColumn<QStringList>("colMarcadas");

        const QString strFaltan = QStringLiteral("- Debe rellenar todos los datos");
        const QString strNif = QString::fromUtf8("\r- El NIF introducido no es válido");
        const QString strSoporte = QStringLiteral("\r- Debe indicar un tipo de soporte");
        const QString strAnterior =
            QString::fromUtf8("\r- Debe indicar el número de justificante de la declaración anterior");
        const QStringList colBien{"12345678Z", "AYTO", "912345678", "GOMEZ", ""};

        QTest::newRow("todo bien") << colBien << 0 << -1 << QString() << QStringList();
        QTest::newRow("NIF en minúsculas") << QStringList{"12345678z", "AYTO", "9", "G", ""} << 1 << -1 << QString()
                                           << QStringList();
        QTest::newRow("dos vacías y NIF malo")
            << QStringList{"12345678A", "", "912345678", "  ", ""} << 0 << -1 << strFaltan + strNif
            << QStringList{"txtNombre1", "txtNombre2"};
        QTest::newRow("sólo el NIF") << QStringList{"12345678A", "AYTO", "912345678", "GOMEZ", ""} << 0 << -1
                                     << strNif << QStringList();
        QTest::newRow("NIF vacío") << QStringList{"", "AYTO", "912345678", "GOMEZ", ""} << 0 << -1 << strFaltan
                                   << QStringList{"txtNIF"};
        QTest::newRow("sin soporte") << colBien << -1 << -1 << strSoporte << QStringList();
        QTest::newRow("sustitutiva con número") << QStringList{"12345678Z", "AYTO", "912345678", "GOMEZ", "12"} << 0
                                                << 1 << QString() << QStringList();
        QTest::newRow("sustitutiva sin número") << colBien << 0 << 1 << strAnterior << QStringList();
        QTest::newRow("complementaria sin número") << colBien << 1 << 0 << strAnterior << QStringList();
        QTest::newRow("todo mal") << QStringList{"X", "", "", "", ""} << -1 << 0
                                  << strFaltan + strNif + strSoporte + strAnterior
                                  << QStringList{"txtNombre1", "txtTelefono", "txtNombre2"};
    }

    void Validacion()
    {
        QFETCH(QStringList, colCajas);
        QFETCH(int, intSoporte);
        QFETCH(int, intCasilla);
        QFETCH(QString, strMensaje);
        QFETCH(QStringList, colMarcadas);
        const QList<QLineEdit*> colTxt{mfrm->txtNIF, mfrm->txtNombre1, mfrm->txtTelefono, mfrm->txtNombre2,
                                       mfrm->txtNJusAnterior};
        for (int i = 0; i < colTxt.size(); ++i)
            colTxt[i]->setText(colCajas[i]);
        if (intSoporte >= 0)
            mfrm->optSoporte[intSoporte]->setChecked(true);
        if (intCasilla >= 0)
            mfrm->chkComplementaria[intCasilla]->setChecked(true);

        QCOMPARE(mobjFiscal->ValidarDatosPresentador(), strMensaje.isEmpty());
        if (strMensaje.isEmpty()) {
            QVERIFY(mobjInterfaz->colMensajes.isEmpty());
        } else {
            QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
            QCOMPARE(mobjInterfaz->colMensajes[0].strTexto, strMensaje);
            QCOMPARE(mobjInterfaz->colMensajes[0].intIcono, enuIcono::Exclamacion);
            QCOMPARE(mobjInterfaz->colMensajes[0].intBotones, enuBotones::Aceptar);
            QCOMPARE(mobjInterfaz->colMensajes[0].strTitulo, QString());
        }
        // Se marcan todas las vacías, nunca la del número anterior.
        for (QLineEdit* txt : colTxt)
            QCOMPARE(Marcada(txt), colMarcadas.contains(txt->objectName()));
    }
};

QTEST_MAIN(PruebaPresentador)
#include "PruebaPresentador.moc"
