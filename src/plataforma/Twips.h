#pragma once

// Las medidas de las ventanas se dan en twips: 15 twips por píxel.
namespace Plataforma {

inline constexpr int TwipsPorPixel = 15;

constexpr int Pixeles(double dblTwips)
{
    return static_cast<int>(dblTwips / TwipsPorPixel + (dblTwips >= 0 ? 0.5 : -0.5));
}

constexpr double Twips(int intPixeles)
{
    return static_cast<double>(intPixeles) * TwipsPorPixel;
}

} // namespace Plataforma
