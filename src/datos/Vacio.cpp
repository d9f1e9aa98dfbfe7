// Marcador hasta que la carpeta tenga fuentes.
