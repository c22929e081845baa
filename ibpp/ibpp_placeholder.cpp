// client layer
