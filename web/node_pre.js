// The simulator under node: emscripten would fetch() its wasm by file name,
// which node's fetch refuses, so the module gets the file's bytes instead.
Module["wasmBinary"] = require("fs").readFileSync(require("path").join(__dirname, "tavlomir-sim.wasm"));
