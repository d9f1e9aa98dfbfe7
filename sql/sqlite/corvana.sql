-- Esquema CORVANA de la aplicación contable (segundo fichero, adjuntado como CORVANA):
-- usuarios, unidades organizativas y los pagos de los que sale la información fiscal.

-- Código y clave se comparan como CHAR de ancho fijo: sin contar los blancos finales.
-- La clave se guarda en mayúsculas, que es como llega en la consulta de entrada.
CREATE TABLE IF NOT EXISTS tbUsuarios (
    strCodigoUsuario TEXT NOT NULL COLLATE RTRIM PRIMARY KEY,
    strClaveUsuario  TEXT NOT NULL COLLATE RTRIM,
    strNivel347      TEXT,
    strNivelFiscal   TEXT
);

CREATE TABLE IF NOT EXISTS tbUnidadesOrganizativas (
    strEjercicio           TEXT NOT NULL,
    strCodigoCaja          TEXT NOT NULL,
    strCodigoUOrganizativa TEXT NOT NULL,
    strdescripcion         TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (strEjercicio, strCodigoCaja, strCodigoUOrganizativa)
);

-- Un pago: caja pagadora, unidad, ejercicio, tipo (A anticipo de caja fija,
-- J a justificar, D directo), perceptor, clave y subclave, importes en céntimos.
CREATE TABLE IF NOT EXISTS tbPagos (
    intPago                INTEGER PRIMARY KEY,
    strEjercicio           TEXT NOT NULL,
    strCodigoCaja          TEXT NOT NULL,
    strCodigoUOrganizativa TEXT NOT NULL,
    strTipoPago            TEXT NOT NULL CHECK (strTipoPago IN ('A', 'J', 'D')),
    strNifPerceptor        TEXT NOT NULL,
    strNombrePerceptor     TEXT NOT NULL,
    strMunicipio           TEXT NOT NULL,
    strClave               TEXT NOT NULL,
    strSubclave            TEXT NOT NULL DEFAULT '',
    intCentimosIntegra     INTEGER NOT NULL,
    intCentimosRetenido    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ixPagosSeleccion
    ON tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago);
