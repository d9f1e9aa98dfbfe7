#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QPrinter;
class QWidget;

// Motor de impresión de informes: lee un fichero de informe (texto declarativo,
// véase Informes/Detalle.rpt), pide sus filas a un origen de datos con los
// parámetros y el inicio de sesión de cada tabla, compone las páginas y las
// muestra en una vista previa con controles de impresión dentro de la ventana
// que se le indique, o las guarda como PDF.
//
// Se usa como una biblioteca de funciones: los trabajos y los subinformes se
// nombran con enteros pequeños que da el propio motor; un número que no está
// abierto se rechaza (resultado 0 o false) sin más.
namespace Plataforma::Motor {

inline constexpr int LongitudCampoSesion = 128;

// Inicio de sesión de una tabla, en la forma de un solo byte por carácter
// (Windows-1252): tamaño (siempre 514) y cuatro campos de 128 caracteres. El
// valor de un campo llega hasta su primer NUL o hasta el final del campo.
struct RegistroInicioSesion {
    qint16 intTamano = 514;
    char strServidor[LongitudCampoSesion];
    char strBaseDatos[LongitudCampoSesion];
    char strUsuario[LongitudCampoSesion];
    char strClave[LongitudCampoSesion];
};

// Datos de un subinforme: tamaño (siempre 130) y su nombre.
struct RegistroSubinforme {
    qint16 intTamano = 130;
    char strNombre[LongitudCampoSesion];
};

// Escribe el valor en el campo seguido de un NUL y lo rellena de blancos; un
// valor demasiado largo se corta para que quepa el NUL.
void EscribirCampo(char (&strCampo)[LongitudCampoSesion], const QString& strValor);
// Valor del campo hasta su primer NUL (o el campo entero si no lo tiene).
QString LeerCampo(const char (&strCampo)[LongitudCampoSesion]);
// Un campo entero de blancos.
void RellenarBlancos(char (&strCampo)[LongitudCampoSesion]);

// Lo que el motor entrega al origen de datos para conectarse.
struct InicioSesion {
    QString strServidor;
    QString strBaseDatos;
    QString strUsuario;
    QString strClave;
};

// Una fila de datos: nombre de columna en minúsculas y su valor como texto.
using FilaDatos = QHash<QString, QString>;
// Ejecuta el origen del informe (strOrigen) con sus parámetros, por posición, y
// el inicio de sesión de su tabla. Un fallo se comunica lanzando clsError.
using OrigenDatos = std::function<QList<FilaDatos>(const QString& strOrigen, const QStringList& colParametros,
                                                   const InicioSesion& udtSesion)>;
// Quien da los datos: el motor no sabe de bases de datos.
void EstablecerOrigenDatos(OrigenDatos fnOrigen);
bool HayOrigenDatos();

// Quien quiera ver cada operación del motor (pruebas): nombre y trabajo.
using ObservadorMotor = std::function<void(const QString& strOperacion, qint16 intTrabajo)>;
void EstablecerObservador(ObservadorMotor fnObservador);

// Estilo de ventana: maximizada dentro de su padre.
inline constexpr quint32 EstiloMaximizada = 0x01000000;

bool AbrirMotor();
// Cierra todos los trabajos que sigan abiertos.
void CerrarMotor();
bool MotorAbierto();

// Trabajo sobre un fichero de informe; 0 si el fichero no existe o no se entiende.
qint16 AbrirTrabajo(const QString& strRutaInforme);
bool CerrarTrabajo(qint16 intTrabajo);
bool ActivarDialogoProgreso(qint16 intTrabajo, bool blnActivar);

// Inicio de sesión de la tabla intTabla: 1 si se leyó o escribió, 0 si no.
// blnTodasLasTablas lo aplica a todas las tablas del trabajo.
qint16 LeerInicioSesionTabla(qint16 intTrabajo, qint16 intTabla, RegistroInicioSesion& udtSesion);
qint16 EscribirInicioSesionTabla(qint16 intTrabajo, qint16 intTabla, const RegistroInicioSesion& udtSesion,
                                 bool blnTodasLasTablas);

qint16 NumeroSecciones(qint16 intTrabajo);
qint16 CodigoSeccion(qint16 intTrabajo, qint16 intIndice); // 0 si no existe
qint16 NumeroSubinformesSeccion(qint16 intTrabajo, qint16 intCodigoSeccion);
// Número del subinforme intIndice de la sección; 0 si no existe.
qint32 SubinformeDeSeccion(qint16 intTrabajo, qint16 intCodigoSeccion, qint16 intIndice);
// Rellena el nombre del subinforme; 0 si no se pudo.
qint16 LeerDatosSubinforme(qint16 intTrabajo, qint32 lngSubinforme, RegistroSubinforme& udtDatos);
// Abre el subinforme por su nombre (se descartan el NUL y lo que le sigue) como
// un trabajo propio; 0 si no existe.
qint16 AbrirSubinforme(qint16 intTrabajo, const QString& strNombre);
bool CerrarSubinforme(qint16 intSubinforme);

bool EstablecerParametro(qint16 intTrabajo, qint16 intPosicion, const QString& strValor);
QStringList Parametros(qint16 intTrabajo);

bool MostrarControlesImpresion(qint16 intTrabajo, bool blnMostrar);
// La salida irá a una vista previa titulada strTitulo, hija de ctlPadre, en la
// posición y tamaño dados en twips (o llenando el padre si el estilo lo maximiza).
bool SalidaAVentana(qint16 intTrabajo, const QString& strTitulo, int intIzquierda, int intArriba, int intAncho,
                    int intAlto, quint32 lngEstilo, QWidget* ctlPadre);
// Ejecuta el origen de datos y compone el informe; con salida a ventana, la
// muestra. Devuelve 0 en sus 16 bits bajos si falla.
qint32 IniciarTrabajo(qint16 intTrabajo, bool blnEsperar);
// Descripción del último fallo del trabajo.
QString TextoError(qint16 intTrabajo);

// Páginas del informe ya compuesto, con el tamaño de página de la impresora.
bool Imprimir(qint16 intTrabajo, QPrinter* objImpresora);
// Guarda el informe compuesto como PDF (A4).
bool ExportarPdf(qint16 intTrabajo, const QString& strRuta);
// La vista previa del trabajo (nullptr si no tiene).
QWidget* VistaPrevia(qint16 intTrabajo);

} // namespace Plataforma::Motor
