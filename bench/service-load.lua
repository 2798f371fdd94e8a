-- wrk's script for bench/service. Each thread posts the requests of the file BENCH_REQUESTS in
-- turn, one a line, "ADDRESS BODY": the body as ovenda-cli printed it, sent as from ADDRESS
-- (X-Forwarded-For, which the service reads from the trusted load tool) unless ADDRESS is "-".
-- BENCH_PORTS names the instances on 127.0.0.1, one per thread in turn, of BENCH_THREADS. A reply counts as
-- measured only when its status is 200 and its envelope's state is "ok"; done() prints the
-- counts and the latency percentiles as "name value" lines for the script to read.

local threads = {}

function setup(thread)
  local ports = {}
  for port in os.getenv("BENCH_PORTS"):gmatch("%d+") do
    ports[#ports + 1] = port
  end
  local index = #threads + 1
  thread.addr = wrk.lookup("127.0.0.1", ports[(index - 1) % #ports + 1])[1]
  thread:set("index", index)
  threads[index] = thread
end

local requests = {}
local next_request = 1
failed = 0
first_failure = ""

function init(args)
  for line in io.lines(os.getenv("BENCH_REQUESTS")) do
    local address, body = line:match("^(%S+) (%S+)$")
    local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
    if address ~= "-" then
      headers["X-Forwarded-For"] = address
    end
    requests[#requests + 1] = wrk.format("POST", wrk.path, headers, body)
  end
  -- Threads start at different places, so no two send one client's requests together.
  local spread = math.floor(#requests * (index - 1) / tonumber(os.getenv("BENCH_THREADS")))
  next_request = spread % #requests + 1
end

function request()
  local r = requests[next_request]
  next_request = next_request % #requests + 1
  return r
end

function response(status, headers, body)
  if status ~= 200 or not body:find('"state":"ok"', 1, true) then
    failed = failed + 1
    if first_failure == "" then
      first_failure = status .. " " .. body:sub(1, 200):gsub("%s", " ")
    end
  end
end

function done(summary, latency, _)
  local failures, first = 0, ""
  for _, thread in ipairs(threads) do
    failures = failures + thread:get("failed")
    if first == "" then
      first = thread:get("first_failure")
    end
  end
  local e = summary.errors
  io.write(string.format("requests %d\nduration_us %d\n", summary.requests, summary.duration))
  io.write(string.format("socket_errors %d\nnon_2xx %d\n", e.connect + e.read + e.write + e.timeout, e.status))
  io.write(string.format("not_ok %d\nfirst_not_ok %s\n", failures, first))
  io.write(string.format("p50_us %d\np99_us %d\n", latency:percentile(50), latency:percentile(99)))
end
