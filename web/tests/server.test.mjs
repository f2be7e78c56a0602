// orvane-web: the page served with the isolation headers and the module's type; a folder without a
// page and a port that is none refused with a message.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";

import { serve, source } from "./support.mjs";

const command = path.join(source, "web/orvane-web");

test("the page is served cross-origin isolated, the module as WebAssembly", async () => {
  const server = await serve("orvane-web");
  try {
    const page = await fetch(server.url);
    assert.equal(page.status, 200);
    assert.equal(page.headers.get("cross-origin-opener-policy"), "same-origin");
    assert.equal(page.headers.get("cross-origin-embedder-policy"), "require-corp");
    const wasm = await fetch(new URL("orvane-threads.wasm", server.url));
    assert.equal(wasm.headers.get("content-type"), "application/wasm");
  } finally {
    server.stop();
  }
});

test("a folder without a page and a port that is none are refused", () => {
  const cases = [
    { args: ["--root", "/nonexistent", "--no-browser"], status: 1, message: /no page in \/nonexistent/ },
    { args: ["--port", "70000", "--no-browser"], status: 2, message: /'70000' is not a port number/ },
  ];
  for (const { args, status, message } of cases) {
    const run = spawnSync("/usr/bin/python3", [command, ...args], { env: { ...process.env, ORVANE_LANGUAGE: "en" } });
    assert.equal(run.status, status, args.join(" "));
    assert.match(run.stderr.toString(), message);
  }
});
