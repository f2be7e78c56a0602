// The page's only way to the calculation: one worker, one promise per request. A newer request of the
// same kind supersedes an older one still waiting, so a dragged slider computes only its last value.
const worker = new Worker(new URL("./worker.js", import.meta.url));
let nextId = 1;
const waiting = new Map();
const latest = new Map();

worker.onmessage = (event) => {
  const reply = event.data;
  const entry = waiting.get(reply.id);
  if (!entry) return;
  waiting.delete(reply.id);
  entry.resolve(reply);
};

// `channel` names the requests that supersede each other (by default those of the same type).
export function ask(type, request = {}, channel = type) {
  const id = nextId++;
  latest.set(channel, id);
  return new Promise((resolve) => {
    waiting.set(id, { resolve });
    worker.postMessage({ ...request, type, id });
  }).then((reply) => ({ ...reply, superseded: latest.get(channel) !== id }));
}
