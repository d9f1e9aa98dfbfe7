-- Base de datos fiscal en SQL Server: tablas del programa (dbo) y, en el esquema
-- CORVANA, las de la aplicación contable que lee el programa. Para sqlcmd (lotes
-- separados por GO), sobre una base de datos vacía.

CREATE SCHEMA CORVANA AUTHORIZATION dbo;
GO

CREATE TABLE dbo.tbConfiguracion (
    strParametro varchar(50)  NOT NULL PRIMARY KEY,
    strValor     varchar(255) NULL
);
INSERT INTO dbo.tbConfiguracion (strParametro, strValor) VALUES ('TimeOut', '1800');

CREATE TABLE dbo.tbUnidadesOrganizativas (
    strNumeroInstalacion   char(2)     NOT NULL,
    strEjercicio           char(4)     NOT NULL,
    strCodigoCaja          char(2)     NOT NULL,
    strCodigoUOrganizativa char(2)     NOT NULL,
    strDescripcion         varchar(60) NOT NULL DEFAULT '',
    PRIMARY KEY (strNumeroInstalacion, strEjercicio, strCodigoCaja, strCodigoUOrganizativa)
);

CREATE TABLE dbo.tbDeclaracionesFiscales (
    strNidDeclaracion        int         NOT NULL PRIMARY KEY,
    strEjercicio             char(4)     NOT NULL,
    strModelo                varchar(3)  NOT NULL,
    strNifPresentador        varchar(9)  NOT NULL,
    strNombrePresentador     varchar(40) NOT NULL,
    strContactoPresentador   varchar(40) NOT NULL DEFAULT '',
    strTelefonoPresentador   varchar(9)  NOT NULL DEFAULT '',
    strTipoDeclaracion       varchar(1)  NOT NULL DEFAULT '',
    strTipoSoporte           char(1)     NOT NULL,
    strTipoPago              varchar(10) NOT NULL DEFAULT '',
    strDeclaracionAnterior   varchar(13) NULL,
    strNumeroDeclaracionAEAT varchar(13) NULL,
    strUsuario               varchar(8)  NOT NULL,
    datFechaCreacion         datetime    NOT NULL DEFAULT GETDATE()
);
CREATE INDEX ixDeclaracionesModeloEjercicio ON dbo.tbDeclaracionesFiscales (strModelo, strEjercicio);

CREATE TABLE dbo.tbDeclaracionFiscalCajas (
    strNidDeclaracion      int     NOT NULL,
    strCodigoCaja          char(2) NOT NULL,
    strCodigoUOrganizativa char(2) NOT NULL,
    PRIMARY KEY (strNidDeclaracion, strCodigoCaja, strCodigoUOrganizativa)
);

CREATE TABLE dbo.tbDeclaracionFiscalDetalle (
    strNidDeclaracion  int            NOT NULL,
    intLinea           int            NOT NULL,
    strnifProveedor    varchar(20)    NOT NULL,
    strDenominacion    varchar(100)   NOT NULL,
    strMunicipio       varchar(5)     NOT NULL,
    strClave           char(1)        NOT NULL,
    strSubclave        varchar(2)     NOT NULL,
    curImporteIntegro  decimal(15, 2) NOT NULL,
    curImporteRetenido decimal(15, 2) NOT NULL,
    PRIMARY KEY (strNidDeclaracion, intLinea)
);

-- Código y clave de ancho fijo: la consulta de entrada los envía rellenos de blancos.
CREATE TABLE CORVANA.tbUsuarios (
    strCodigoUsuario char(8)    NOT NULL PRIMARY KEY,
    strClaveUsuario  char(10)   NOT NULL,
    strNivel347      varchar(2) NULL,
    strNivelFiscal   varchar(2) NULL
);

CREATE TABLE CORVANA.tbUnidadesOrganizativas (
    strEjercicio           char(4)     NOT NULL,
    strCodigoCaja          char(2)     NOT NULL,
    strCodigoUOrganizativa char(2)     NOT NULL,
    strdescripcion         varchar(60) NOT NULL DEFAULT '',
    PRIMARY KEY (strEjercicio, strCodigoCaja, strCodigoUOrganizativa)
);

-- Un pago: caja pagadora, unidad, ejercicio, tipo (A anticipo de caja fija,
-- J a justificar, D directo), perceptor, clave y subclave e importes.
CREATE TABLE CORVANA.tbPagos (
    intPago                int IDENTITY(1, 1) NOT NULL PRIMARY KEY,
    strEjercicio           char(4)        NOT NULL,
    strCodigoCaja          char(2)        NOT NULL,
    strCodigoUOrganizativa char(2)        NOT NULL,
    strTipoPago            char(1)        NOT NULL CHECK (strTipoPago IN ('A', 'J', 'D')),
    strNifPerceptor        varchar(20)    NOT NULL,
    strNombrePerceptor     varchar(100)   NOT NULL,
    strMunicipio           varchar(5)     NOT NULL,
    strClave               char(1)        NOT NULL,
    strSubclave            varchar(2)     NOT NULL DEFAULT '',
    curImporteIntegro      decimal(15, 2) NOT NULL,
    curImporteRetenido     decimal(15, 2) NOT NULL
);
CREATE INDEX ixPagosSeleccion
    ON CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago);
GO
