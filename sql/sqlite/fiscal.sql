-- Base de datos fiscal (fichero principal). El esquema CORVANA de la aplicación
-- contable es un segundo fichero junto a éste, adjuntado con ese nombre (corvana.sql).
-- Los importes se guardan en céntimos enteros, para sumarlos sin redondeos binarios.

CREATE TABLE IF NOT EXISTS tbConfiguracion (
    strParametro TEXT NOT NULL PRIMARY KEY,
    strValor     TEXT
);

CREATE TABLE IF NOT EXISTS tbUnidadesOrganizativas (
    strNumeroInstalacion   TEXT NOT NULL,
    strEjercicio           TEXT NOT NULL,
    strCodigoCaja          TEXT NOT NULL,
    strCodigoUOrganizativa TEXT NOT NULL,
    strDescripcion         TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (strNumeroInstalacion, strEjercicio, strCodigoCaja, strCodigoUOrganizativa)
);

CREATE TABLE IF NOT EXISTS tbDeclaracionesFiscales (
    strNidDeclaracion        INTEGER PRIMARY KEY,
    strEjercicio             TEXT NOT NULL,
    strModelo                TEXT NOT NULL,
    strNifPresentador        TEXT NOT NULL,
    strNombrePresentador     TEXT NOT NULL,
    strContactoPresentador   TEXT NOT NULL DEFAULT '',
    strTelefonoPresentador   TEXT NOT NULL DEFAULT '',
    strTipoDeclaracion       TEXT NOT NULL DEFAULT '',
    strTipoSoporte           TEXT NOT NULL,
    strTipoPago              TEXT NOT NULL DEFAULT '',
    strDeclaracionAnterior   TEXT,
    strNumeroDeclaracionAEAT TEXT,
    strUsuario               TEXT NOT NULL,
    datFechaCreacion         TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ixDeclaracionesModeloEjercicio
    ON tbDeclaracionesFiscales (strModelo, strEjercicio);

CREATE TABLE IF NOT EXISTS tbDeclaracionFiscalCajas (
    strNidDeclaracion      INTEGER NOT NULL,
    strCodigoCaja          TEXT NOT NULL,
    strCodigoUOrganizativa TEXT NOT NULL,
    PRIMARY KEY (strNidDeclaracion, strCodigoCaja, strCodigoUOrganizativa)
);

CREATE TABLE IF NOT EXISTS tbDeclaracionFiscalDetalle (
    strNidDeclaracion   INTEGER NOT NULL,
    intLinea            INTEGER NOT NULL,
    strnifProveedor     TEXT NOT NULL,
    strDenominacion     TEXT NOT NULL,
    strMunicipio        TEXT NOT NULL,
    strClave            TEXT NOT NULL,
    strSubclave         TEXT NOT NULL,
    intCentimosIntegra  INTEGER NOT NULL,
    intCentimosRetenido INTEGER NOT NULL,
    PRIMARY KEY (strNidDeclaracion, intLinea)
);
