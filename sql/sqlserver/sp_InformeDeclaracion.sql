-- sp_InformeDeclaracion: filas del informe Informes/Detalle.rpt, una por cosa que
-- se imprime, con su tipo en strTipoFila:
--   P el presentador (sólo de una declaración grabada), U cada unidad organizativa,
--   G cada tipo de pago, L cada línea de perceptor.
-- Con @intDeclaracion > 0 lee la declaración grabada; con 0, la selección en curso:
-- @strUOS = 0102,0304 (caja y unidad, sin apóstrofos) y @strTiposPago = 'A', 'J', 'D'
-- del ejercicio @strEjercicio, con las percepciones que da sp_ExtraccionDatosFiscales.
-- Los totales y los textos para leer los añade el programa. Sin SQL compuesto.

IF OBJECT_ID(N'dbo.sp_InformeDeclaracion', N'P') IS NOT NULL
    DROP PROCEDURE dbo.sp_InformeDeclaracion;
GO

CREATE PROCEDURE dbo.sp_InformeDeclaracion
    @strModelo      varchar(10),
    @strEjercicio   varchar(10),
    @strTipoListado varchar(10),
    @strUOS         varchar(max),
    @strTiposPago   varchar(200),
    @strLibre5      varchar(10),
    @strLibre6      varchar(10),
    @strLibre7      varchar(10),
    @strLibre8      varchar(10),
    @strLibre9      varchar(10),
    @strLibre10     varchar(10),
    @strLibre11     varchar(10),
    @strLibre12     varchar(10),
    @strLibre13     varchar(10),
    @intDeclaracion varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    DECLARE @tblInforme TABLE (
        intOrden               int IDENTITY(1, 1) PRIMARY KEY,
        strTipoFila            char(1)        NOT NULL,
        strNif                 varchar(20)    NULL,
        strNombre              varchar(100)   NULL,
        strContacto            varchar(40)    NULL,
        strTelefono            varchar(9)     NULL,
        strMunicipio           varchar(5)     NULL,
        strClave               varchar(1)     NULL,
        strSubclave            varchar(2)     NULL,
        strCodigo              varchar(20)    NULL,
        strDescripcion         varchar(60)    NULL,
        strTipoDeclaracion     varchar(1)     NULL,
        strTipoSoporte         varchar(1)     NULL,
        strDeclaracionAnterior varchar(13)    NULL,
        strNumeroAEAT          varchar(13)    NULL,
        strUsuario             varchar(8)     NULL,
        datFechaCreacion       varchar(19)    NULL,
        curPercepcion_Integra  decimal(38, 2) NULL,
        curRetenido            decimal(38, 2) NULL
    );
    DECLARE @tblLineas TABLE (
        strnifProveedor       varchar(20)    NOT NULL,
        strDenominacion       varchar(100)   NOT NULL,
        strMunicipio          varchar(5)     NOT NULL,
        strClave              char(1)        NOT NULL,
        strSubclave           varchar(2)     NOT NULL,
        curPercepcion_Integra decimal(38, 2) NOT NULL,
        curRetenido           decimal(38, 2) NOT NULL
    );
    DECLARE @tblTipos TABLE (intOrden int NOT NULL, strTipo char(1) NOT NULL);
    DECLARE @intNid int = TRY_CAST(LTRIM(RTRIM(@intDeclaracion)) AS int);
    DECLARE @strTipos varchar(10);
    DECLARE @strListaUOS varchar(max);

    IF @intNid IS NULL
    BEGIN
        RAISERROR('Declaración no válida', 16, 1);
        RETURN;
    END;

    IF @intNid > 0
    BEGIN
        INSERT INTO @tblInforme (strTipoFila, strCodigo, strNif, strNombre, strContacto, strTelefono,
                                 strTipoDeclaracion, strTipoSoporte, strDeclaracionAnterior, strNumeroAEAT,
                                 strUsuario, datFechaCreacion)
        SELECT 'P', CAST(strNidDeclaracion AS varchar(20)), strNifPresentador, strNombrePresentador,
               strContactoPresentador, strTelefonoPresentador, strTipoDeclaracion, strTipoSoporte,
               ISNULL(strDeclaracionAnterior, ''), ISNULL(strNumeroDeclaracionAEAT, ''), strUsuario,
               CONVERT(varchar(19), datFechaCreacion, 120)
        FROM dbo.tbDeclaracionesFiscales
        WHERE strNidDeclaracion = @intNid;

        INSERT INTO @tblInforme (strTipoFila, strCodigo, strDescripcion)
        SELECT 'U', c.strCodigoCaja + '-' + c.strCodigoUOrganizativa, ISNULL(u.strdescripcion, '')
        FROM dbo.tbDeclaracionFiscalCajas AS c
        INNER JOIN dbo.tbDeclaracionesFiscales AS d ON d.strNidDeclaracion = c.strNidDeclaracion
        LEFT JOIN CORVANA.tbUnidadesOrganizativas AS u
            ON u.strCodigoCaja = c.strCodigoCaja
           AND u.strCodigoUOrganizativa = c.strCodigoUOrganizativa
           AND u.strEjercicio = d.strEjercicio
        WHERE c.strNidDeclaracion = @intNid
        ORDER BY c.strCodigoCaja, c.strCodigoUOrganizativa;

        SELECT @strTipos = strTipoPago FROM dbo.tbDeclaracionesFiscales WHERE strNidDeclaracion = @intNid;
        INSERT INTO @tblTipos (intOrden, strTipo)
        SELECT v.intOrden, v.strTipo
        FROM (VALUES (1, 'A'), (2, 'J'), (3, 'D')) AS v (intOrden, strTipo)
        WHERE CHARINDEX(v.strTipo, ISNULL(@strTipos, '')) > 0;

        INSERT INTO @tblInforme (strTipoFila, strNif, strNombre, strMunicipio, strClave, strSubclave,
                                 curPercepcion_Integra, curRetenido)
        SELECT 'L', strnifProveedor, strDenominacion, strMunicipio, strClave, strSubclave,
               curImporteIntegro, curImporteRetenido
        FROM dbo.tbDeclaracionFiscalDetalle
        WHERE strNidDeclaracion = @intNid
        ORDER BY intLinea;
    END
    ELSE
    BEGIN
        -- Las unidades de la selección, en su orden, con la descripción del ejercicio.
        ;WITH Trozos (intOrden, strTrozo, strResto) AS (
            SELECT 1, CAST(LEFT(@strUOS, CHARINDEX(',', @strUOS + ',') - 1) AS varchar(max)),
                   CAST(STUFF(@strUOS, 1, CHARINDEX(',', @strUOS + ','), '') AS varchar(max))
            UNION ALL
            SELECT intOrden + 1, CAST(LEFT(strResto, CHARINDEX(',', strResto + ',') - 1) AS varchar(max)),
                   CAST(STUFF(strResto, 1, CHARINDEX(',', strResto + ','), '') AS varchar(max))
            FROM Trozos
            WHERE strResto <> ''
        )
        INSERT INTO @tblInforme (strTipoFila, strCodigo, strDescripcion)
        SELECT 'U', LEFT(t.strCodigo, 2) + '-' + SUBSTRING(t.strCodigo, 3, 2), ISNULL(u.strdescripcion, '')
        FROM (SELECT intOrden, REPLACE(REPLACE(strTrozo, '''', ''), ' ', '') AS strCodigo FROM Trozos) AS t
        LEFT JOIN CORVANA.tbUnidadesOrganizativas AS u
            ON u.strEjercicio = @strEjercicio
           AND u.strCodigoCaja = LEFT(t.strCodigo, 2)
           AND u.strCodigoUOrganizativa = SUBSTRING(t.strCodigo, 3, 2)
        WHERE LEN(t.strCodigo) = 4
        ORDER BY t.intOrden
        OPTION (MAXRECURSION 0);

        INSERT INTO @tblTipos (intOrden, strTipo)
        SELECT v.intOrden, v.strTipo
        FROM (VALUES (1, 'A'), (2, 'J'), (3, 'D')) AS v (intOrden, strTipo)
        WHERE CHARINDEX('''' + v.strTipo + '''', ISNULL(@strTiposPago, '')) > 0;

        -- El procedimiento de extracción recibe las listas con cada elemento entre apóstrofos.
        SET @strListaUOS = '''' + REPLACE(REPLACE(ISNULL(@strUOS, ''), ' ', ''), ',', ''',''') + '''';
        INSERT INTO @tblLineas
        EXEC dbo.sp_ExtraccionDatosFiscales @strModelo, @strEjercicio, '0', @strListaUOS, @strTiposPago,
             '', '', '', '', '', ' ', '', '', '';

        INSERT INTO @tblInforme (strTipoFila, strNif, strNombre, strMunicipio, strClave, strSubclave,
                                 curPercepcion_Integra, curRetenido)
        SELECT 'L', strnifProveedor, strDenominacion, strMunicipio, strClave, strSubclave,
               curPercepcion_Integra, curRetenido
        FROM @tblLineas
        ORDER BY strnifProveedor, strClave, strSubclave;
    END;

    INSERT INTO @tblInforme (strTipoFila, strCodigo, strDescripcion)
    SELECT 'G', strTipo, CASE strTipo WHEN 'A' THEN 'Anticipo de Caja Fija'
                                      WHEN 'J' THEN 'Pagos a Justificar'
                                      ELSE 'Pago Directo' END
    FROM @tblTipos
    ORDER BY intOrden;

    SELECT strTipoFila, strNif, strNombre, strContacto, strTelefono, strMunicipio, strClave, strSubclave,
           strCodigo, strDescripcion, strTipoDeclaracion, strTipoSoporte, strDeclaracionAnterior,
           strNumeroAEAT, strUsuario, datFechaCreacion, curPercepcion_Integra, curRetenido
    FROM @tblInforme
    ORDER BY intOrden;
END;
GO
