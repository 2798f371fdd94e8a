#!/usr/bin/env python3
"""Figures of ovenda-service under guessing and flooding, from one machine over loopback.

    service-abuse-figures.py CLI URL FIGURE [SECONDS]

CLI is an ovenda-cli (it makes the envelopes), URL the service's base address
(http://127.0.0.1:PORT). FIGURE is one of:

  guesses   password verdicts on one account in SECONDS (default 60), 4 connections
  sms       SMS codes sent to one phone, and code guesses checked, in SECONDS
  queue     how long a correct login waits while one client sends 35 wrong ones
  drip      answers to a second client while DRIPS connections (environment, default
            1000) drip a header line every 4 s, for SECONDS (default 40)
  claims    200 users (rusher0…rusher199, token = the user's number in 32 digits) claim
            pack 9901 at once; URL may name several instances, comma-separated. The users,
            their sessions and the pack are put in the database beforehand.

Client addresses are picked from 127.0.0.0/8, so a figure is not held up by the limits
another one reached.
"""
import asyncio
import json
import os
import subprocess
import sys
import time
import urllib.parse

CLI, BASE, FIGURE = sys.argv[1], sys.argv[2], sys.argv[3]
SECONDS = float(sys.argv[4]) if len(sys.argv) > 4 else 60.0
HOSTS = [(urllib.parse.urlsplit(u).hostname, urllib.parse.urlsplit(u).port) for u in BASE.split(",")]
HOST, PORT = HOSTS[0]


def envelope(text):
    value = subprocess.run([CLI, "envelope", text], check=True, capture_output=True, text=True).stdout.strip()
    body = b"data=" + urllib.parse.quote(value, safe="").encode()
    return (b"POST /index.php/Zubeka HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + str(len(body)).encode() + b"\r\n\r\n" + body)


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    body = await reader.readexactly(length)
    return head, body


async def connect(source, instance=0):
    host, port = HOSTS[instance % len(HOSTS)]
    return await asyncio.open_connection(host, port, local_addr=(source, 0))


async def one_call(request, source, instance=0):
    reader, writer = await connect(source, instance)
    writer.write(request)
    _, body = await read_answer(reader)
    writer.close()
    return json.loads(body)


async def loop_calls(request, source, seconds, tally):
    reader, writer = await connect(source)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        writer.write(request)
        head, body = await read_answer(reader)
        msg = json.loads(body).get("msg") or "ok"
        tally[msg] = tally.get(msg, 0) + 1
        if b"connection: close" in head.lower():
            writer.close()
            reader, writer = await connect(source)
    writer.close()


async def guesses():
    request = envelope("api=login&password=wrong-guess&tgid=8999&username=demo")
    tally = {}
    await asyncio.gather(*(loop_calls(request, "127.0.0.21", SECONDS, tally) for _ in range(4)))
    print(f"guesses: {tally} in {SECONDS:.0f} s")


async def sms():
    ask = envelope("api=getVeriCode&mobile=&tgid=8999&username=demo")
    guess = envelope("api=get_pwd&code=000000&password=Whatever-1&tgid=8999&username=demo")
    sent, checked = {}, {}
    await asyncio.gather(loop_calls(ask, "127.0.0.22", SECONDS, sent), loop_calls(guess, "127.0.0.23", SECONDS, checked))
    print(f"sms: codes {sent}; guesses {checked} in {SECONDS:.0f} s")


async def queue():
    wrong = [envelope(f"api=login&password=wrong-guess&tgid=8999&username=flood{i}") for i in range(35)]
    right = envelope("api=login&password=demo1234&tgid=8999&username=demo")
    for round_ in range(3):
        flood = [asyncio.create_task(one_call(r, "127.0.0.24")) for r in wrong]
        await asyncio.sleep(0.05)
        start = time.monotonic()
        reply = await one_call(right, "127.0.0.25")
        waited = time.monotonic() - start
        replies = await asyncio.gather(*flood)
        busy = sum(1 for r in replies if r.get("msg") != "用户名或密码错误")
        print(f"queue round {round_ + 1}: correct login {reply.get('state')} after {waited:.2f} s;"
              f" {busy} of 35 wrong ones refused as busy")


async def drip():
    async def dripper():
        try:
            reader, writer = await connect("127.0.0.26")
            writer.write(b"POST /index.php/Zubeka HTTP/1.1\r\n")
            while True:
                await asyncio.sleep(4)
                writer.write(b"X-Drip: x\r\n")
                await writer.drain()
        except Exception:
            return

    drippers = [asyncio.create_task(dripper()) for _ in range(int(os.environ.get("DRIPS", "1000")))]
    request = envelope("api=getversion&tgid=8999&type=2")
    answered, late = 0, 0
    waits = []
    end = time.monotonic() + SECONDS
    while time.monotonic() < end:
        start = time.monotonic()
        try:
            await asyncio.wait_for(one_call(request, "127.0.0.27"), 5)
            answered += 1
            waits.append(time.monotonic() - start)
        except Exception:
            late += 1
        await asyncio.sleep(max(0, 1 - (time.monotonic() - start)))
    for d in drippers:
        d.cancel()
    worst = max(waits) if waits else float("nan")
    print(f"drip: {len(drippers)} dripping; {answered} answered within 5 s, {late} not, worst wait {worst:.2f} s, over {SECONDS:.0f} s")


async def claims():
    requests = [envelope(f"api=getcard&cardid=9901&gameid=&token={user:032d}&username=rusher{user}")
                for user in range(200)]
    replies = await asyncio.gather(*(one_call(r, "127.0.0.28", i) for i, r in enumerate(requests)))
    codes = [r["data"]["card"] for r in replies if r.get("state") == "ok"]
    refusals = {}
    for r in replies:
        if r.get("state") != "ok":
            refusals[r.get("msg")] = refusals.get(r.get("msg"), 0) + 1
    print(f"claims: {len(codes)} users got a code, {len(set(codes))} distinct codes; refusals {refusals}")


asyncio.run({"guesses": guesses, "sms": sms, "queue": queue, "drip": drip, "claims": claims}[FIGURE]())
