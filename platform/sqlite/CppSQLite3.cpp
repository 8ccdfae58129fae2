// The wrapper is built here.
