// What the page's tests share: the built page, the calculation module loaded in node, the native
// library (the Python module of the same sources) and the native programs of the build tree.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const build = process.env.ORVANE_BUILD_DIR ?? path.join(source, "build");
export const site = path.join(build, "web");

export async function loadModule() {
  const require = createRequire(import.meta.url);
  const factory = require(path.join(site, "orvane-single.js"));
  return factory({ wasmBinary: readFileSync(path.join(site, "orvane-single.wasm")) });
}

// Runs `code` with the build's Python module; its standard output is returned.
export function python(code, language = "en", input = undefined) {
  return execFileSync("/usr/bin/python3", ["-c", code], {
    env: { ...process.env, PYTHONPATH: path.join(build, "python"), ORVANE_LANGUAGE: language },
    input,
    maxBuffer: 1 << 28,
  });
}

export function withTemporaryFolder(work) {
  const folder = mkdtempSync(path.join(tmpdir(), "orvane-web-"));
  try {
    return work(folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What the desktop's programs write for `c` (box texts and a model): orvane-prepare, Orvane-Calc,
// then orvane-export --field.
export function exportedFieldCsv(c) {
  return withTemporaryFolder((folder) => {
    const run = (program, args, input = "") =>
      execFileSync(path.join(build, "programs", program[0], program[1]), args, {
        cwd: folder,
        input,
        env: { ...process.env, ORVANE_LANGUAGE: "en" },
        maxBuffer: 1 << 26,
      });
    execFileSync("cp", [path.join(build, "share/orvane/MUs-OV.dat"), folder]);
    run(["orvane-prepare", "orvane-prepare"], [c.kv, c.angle, c.inh, c.al, c.cu, "--model", c.model]);
    run(["orvane-calc", "Orvane-Calc"], [], "\n");
    return run(["orvane-export", "orvane-export"], ["--field", "-"]).toString("utf8");
  });
}

// What orvane-series writes for every voltage with the angle, filtration and model of `c`, in a folder
// holding only the attenuation table.
export function seriesCsv(c) {
  return withTemporaryFolder((folder) => {
    execFileSync("cp", [path.join(build, "share/orvane/MUs-OV.dat"), folder]);
    const args = ["--angle", c.angle, "--inherent", c.inh, "--al", c.al, "--cu", c.cu, "--model", c.model, "--output", "-"];
    return execFileSync(path.join(build, "programs/orvane-series/orvane-series"), args, {
      cwd: folder,
      env: { ...process.env, ORVANE_LANGUAGE: "en" },
    }).toString("utf8");
  });
}

export const dataRows = (csv) => csv.split("\n").filter((line) => line && !line.startsWith("#"));

// Serves the built page: by orvane-web (cross-origin isolated, so the threaded module runs) or by
// python3 -m http.server (a plain static host: the single-threaded one). Resolves to { url, stop }.
export function serve(kind = "orvane-web") {
  const args =
    kind === "orvane-web"
      ? [path.join(source, "web/orvane-web"), "--root", site, "--port", "0", "--no-browser"]
      : ["-m", "http.server", "--bind", "127.0.0.1", "--directory", site, "0"];
  const server = spawn("/usr/bin/python3", args, { env: { ...process.env, ORVANE_LANGUAGE: "en" } });
  return new Promise((resolve, reject) => {
    let seen = "";
    const look = (chunk) => {
      seen += chunk;
      const match = seen.match(/http:\/\/127\.0\.0\.1:(\d+)\/|port (\d+)/);
      if (match) resolve({ url: `http://127.0.0.1:${match[1] ?? match[2]}/`, stop: () => server.kill() });
    };
    server.stdout.on("data", look);
    server.stderr.on("data", look);
    server.on("exit", (code) => reject(new Error(`the server ended (${code}): ${seen}`)));
  });
}
