// placeholder: wave input on the PulseAudio client library.
