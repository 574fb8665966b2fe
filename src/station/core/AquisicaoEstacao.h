#pragma once

// The weight acquisition of the station beyond its ports: the file-mode
// switch, the indicator request thread and the display frame.  Until it is
// plugged in there is nothing to start or stop.
class AquisicaoEstacao
{
public:
    virtual ~AquisicaoEstacao() = default;

    // Start-up, after the ports: starts what the capture protocol asks for.
    virtual void inicia() {}
    // The file-mode switch b_Liga off.
    virtual void desligaArquivo() {}
    // Before the station closes: stops the indicator thread and waits for it.
    virtual void finaliza() {}
};
