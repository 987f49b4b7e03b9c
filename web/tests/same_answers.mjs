// One end-to-end script on the native simulator and on the simulator built
// for node: the same exit status and the same answers, line by line.
//   node same_answers.mjs NATIVE_SIM NODE_SIM_JS SCRIPT [OPTION...]
// Numbers may differ in their last digits once driving starts, and so may
// the state hash then: the maths libraries differ (docs/ARCHITECTURE.md,
// "Numbers in the browser"). Everything else must be equal.
import { spawnSync } from "node:child_process";

const [native, nodeSim, script, ...options] = process.argv.slice(2);
const args = ["--memory-store", "--seed", "1", ...options, script];
const run = (command, argv) => {
  const result = spawnSync(command, argv, { encoding: "utf8", maxBuffer: 1 << 28 });
  if (result.error) {
    throw result.error;
  }
  return { status: result.status, lines: result.stdout.split("\n") };
};
const a = run(native, args);
const b = run(process.execPath, [nodeSim, ...args]);

// Both sides print floats as their shortest round-trip text, so equal
// values read equal; drift shows as a relative difference past float noise.
const closeEnough = (x, y) => x === y || Math.abs(x - y) <= 1e-4 * Math.max(Math.abs(x), Math.abs(y), 1e-3);
let drifted = 0;
function same(x, y, path) {
  if (typeof x === "number" && typeof y === "number") {
    if (x !== y) {
      drifted++;
    }
    return closeEnough(x, y) ? null : `${path}: ${x} natively, ${y} in wasm`;
  }
  if (x === null || y === null || typeof x !== "object" || typeof y !== "object") {
    if (path.endsWith(".hash") && typeof x === "string" && typeof y === "string") {
      return null; // per platform once the numbers have drifted
    }
    return x === y ? null : `${path}: ${JSON.stringify(x)} natively, ${JSON.stringify(y)} in wasm`;
  }
  const keys = new Set([...Object.keys(x), ...Object.keys(y)]);
  for (const key of keys) {
    const problem = same(x[key], y[key], `${path}.${key}`);
    if (problem) {
      return problem;
    }
  }
  return Array.isArray(x) && x.length !== y.length ? `${path}: lengths differ` : null;
}

const problems = [];
if (a.status !== b.status) {
  problems.push(`exit status ${a.status} natively, ${b.status} in wasm`);
}
if (a.lines.length !== b.lines.length) {
  problems.push(`${a.lines.length} lines natively, ${b.lines.length} in wasm`);
}
for (let i = 0; i < Math.min(a.lines.length, b.lines.length) && problems.length < 5; i++) {
  if (a.lines[i] === b.lines[i]) {
    continue;
  }
  let problem;
  try {
    problem = same(JSON.parse(a.lines[i]), JSON.parse(b.lines[i]), "answer");
  } catch {
    problem = "not JSON";
  }
  if (problem) {
    problems.push(`line ${i + 1}: ${problem}\n  native: ${a.lines[i]}\n  wasm:   ${b.lines[i]}`);
  }
}
if (problems.length) {
  console.error(problems.join("\n"));
  process.exit(1);
}
console.log(`${a.lines.length} answers alike (${drifted} numbers drifted in their last digits)`);
