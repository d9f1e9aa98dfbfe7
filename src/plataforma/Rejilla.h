#pragma once

#include <QColor>
#include <QHash>
#include <QTableWidget>

#include <functional>

class QTableView;

namespace Plataforma {

// Rejilla de tipo hoja de cálculo sobre QTableWidget. Se direcciona como las
// rejillas del sistema: columnas 1 a MaxColumnas, filas de datos 1 a MaxFilas y
// la fila 0 como cabecera. Las celdas guardan el texto tal como llega (los saltos
// de línea son CR, carácter 13); al dibujarlas se parten en líneas.
//
// Unidades: el ancho de columna en caracteres del tipo de letra de la rejilla
// (el ancho de "0"); el alto de fila en puntos (1/72 de pulgada).
class clsRejilla final : public QTableWidget {
    Q_OBJECT

public:
    enum class enuTipoCelda { Edicion = 1, TextoFijo = 5, Casilla = 10 };
    enum class enuAlineacionVertical { Arriba = 0, Abajo = 1, Centro = 2 };

    // Recibe cada control que atiende el teclado de la rejilla: sus vistas en el
    // acto y cada editor de celda en cuanto se crea, antes de su primera tecla.
    using PreparadorTeclado = std::function<void(QWidget* ctlControl)>;

    explicit clsRejilla(QWidget* ctlPadre = nullptr);
    ~clsRejilla() override;

    int MaxFilas() const { return rowCount(); }
    int MaxColumnas() const { return columnCount(); }
    // Las filas nuevas nacen de edición, sin bloquear y vacías; las que sobran se pierden.
    void EstablecerMaxFilas(int intFilas);
    void EstablecerMaxColumnas(int intColumnas);

    void MostrarCabecerasFila(bool blnMostrar);
    void EstablecerBarras(bool blnHorizontal, bool blnVertical);
    // Columnas de la izquierda que no se desplazan con la barra horizontal.
    void EstablecerColumnasFijas(int intColumnas);
    int ColumnasFijas() const { return mintColumnasFijas; }
    void PermitirCambiarAnchoColumnas(bool blnPermitir);

    // Texto de una celda; en la fila 0, el de la cabecera. Una casilla da "1" o "0".
    QString Texto(int intColumna, int intFila) const;
    void EstablecerTexto(int intColumna, int intFila, const QString& strTexto);
    // Valor de una casilla: 1 marcada, 0 sin marcar.
    int Valor(int intColumna, int intFila) const;
    void EstablecerValor(int intColumna, int intFila, int intValor);

    // Tipos de celda, por bloques (columna1, fila1) a (columna2, fila2), ambos incluidos.
    // La casilla va a la izquierda de la celda, sin texto. Longitud 0: sin límite.
    void TipoCasilla(int intColumna1, int intFila1, int intColumna2, int intFila2);
    void TipoTextoFijo(int intColumna1, int intFila1, int intColumna2, int intFila2,
                       enuAlineacionVertical intAlineacion, bool blnAjustarLineas);
    void TipoEdicion(int intColumna1, int intFila1, int intColumna2, int intFila2, int intLongitudMaxima);
    enuTipoCelda TipoCelda(int intColumna, int intFila) const;
    int LongitudMaxima(int intColumna, int intFila) const;

    // Una celda bloqueada no se escribe ni se marca.
    void Bloquear(int intColumna1, int intFila1, int intColumna2, int intFila2, bool blnBloquear);
    bool Bloqueada(int intColumna, int intFila) const;
    void ColorTexto(int intColumna1, int intFila1, int intColumna2, int intFila2, const QColor& colColor);
    QColor ColorTextoCelda(int intColumna, int intFila) const;

    // Ancho 0 oculta la columna.
    void EstablecerAnchoColumna(int intColumna, double dblCaracteres);
    double AnchoColumna(int intColumna) const;
    void EstablecerAltoFila(int intFila, double dblPuntos); // fila 0: la cabecera
    double AltoFila(int intFila) const;
    // Alto que necesita el texto más alto de la fila, con sus saltos y su ajuste.
    double AltoTextoMaximo(int intFila) const;

    int FilaActiva() const;
    int ColumnaActiva() const;
    void EstablecerCeldaActiva(int intColumna, int intFila);

    // Quita las filas intFila1 a intFila2; las de debajo suben y MaxFilas baja.
    void BorrarFilas(int intFila1, int intFila2);
    void Repintar();
    // Lleva a la celda lo que se esté escribiendo en un editor abierto y lo cierra.
    void TerminarEdicion();

    void EstablecerPreparadorTeclado(PreparadorTeclado fnPreparador);

    // La vista de las columnas fijas, que se dibuja encima de la principal.
    QTableView* VistaFija() const { return mvwFijas; }

protected:
    void resizeEvent(QResizeEvent* objEvento) override;
    void changeEvent(QEvent* objEvento) override;
    QModelIndex moveCursor(CursorAction intAccion, Qt::KeyboardModifiers intModificadores) override;
    void scrollTo(const QModelIndex& objIndice, ScrollHint intPista = EnsureVisible) override;

private:
    class clsDelegado;
    friend class clsDelegado;

    QTableWidgetItem* Celda(int intColumna, int intFila) const;
    QTableWidgetItem* CrearCelda(int intColumna, int intFila);
    template <typename F>
    void PorBloque(int intColumna1, int intFila1, int intColumna2, int intFila2, F fnCelda);
    void PrepararCelda(QTableWidgetItem* objCelda) const;
    int PixelesColumna(double dblCaracteres) const;
    int PixelesAlto(double dblPuntos) const;
    double PuntosAlto(int intPixeles) const;
    void ColocarVistaFija();
    void AjustarAltoPorOmision();
    void PrepararTeclado(QWidget* ctlControl) const;

    QTableView* mvwFijas = nullptr;
    clsDelegado* mobjDelegado = nullptr;
    clsDelegado* mobjDelegadoFijas = nullptr;
    int mintColumnasFijas = 0;
    std::vector<double> mcolAnchos;
    PreparadorTeclado mfnPreparador;
    mutable QHash<QString, int> mcolAltosTexto; // alto en píxeles por ancho, ajuste y texto
};

} // namespace Plataforma
