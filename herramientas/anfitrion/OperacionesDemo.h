#pragma once
// Instala en la ventana principal la fábrica de los objetos clsFiscal.
void InstalarOperacionesDemo();
