"""The Taobao bridge on 127.0.0.1 for the Taobao day: login, shop, orders, refunds and the
delivery operations, answered in the bridge's UTF-8 JSON. Every request is recorded; a
refunds page can be held back a while."""

import json
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def refund(rid, title="羊毛围巾", price="50.00", num="2", fee="80.00", buyer="买家乙",
           outer="WJ-01", iid="701"):
    return {
        "refund_id": rid, "sid": "YT" + rid, "refund_fee": fee, "desc": "颜色不对",
        "payment": "100.00", "status": "SUCCESS", "reason": "不喜欢",
        "good_status": "BUYER_RETURNED_GOODS", "order_status": "TRADE_CLOSED",
        "modified": "2026-11-03 14:25:09", "has_good_return": "true", "title": title,
        "num": num, "created": "2026-11-01 09:00:00", "company_name": "圆通速递",
        "oid": "O" + rid, "total_fee": "100.00", "num_iid": iid, "sku_id": "5001",
        "sku_props": "颜色:灰色", "tid": "T" + rid, "seller_nick": "小店掌柜",
        "buyer_nick": buyer, "price": price, "address": "杭州西湖区", "alipay_no": "2088001",
        "outer_id": outer,
    }


def trade(tid, buyer, title, price, num):
    payment = "%.2f" % (float(price) * int(num))
    line = {"oid": "L" + tid, "num_iid": "9" + tid, "title": title, "price": price,
            "num": num, "payment": payment, "total_fee": payment,
            "status": "WAIT_SELLER_SEND_GOODS", "sku_id": "", "sku_properties_name": "",
            "cid": "50012", "outer_id": ""}
    return {
        "tid": tid, "seller_nick": "小店掌柜", "buyer_nick": buyer, "title": "小店",
        "status": "WAIT_SELLER_SEND_GOODS", "created": "2026-12-20 10:00:00",
        "pay_time": "2026-12-20 10:05:00", "consign_time": "", "post_fee": "10.00",
        "payment": payment, "total_fee": payment, "buyer_memo": "", "buyer_message": "请尽快发货",
        "buyer_rate": "false", "seller_rate": "false", "alipay_no": "2026" + tid,
        "receiver_name": "王五", "receiver_state": "浙江省", "receiver_city": "杭州市",
        "receiver_district": "西湖区", "receiver_address": "文三路1号", "receiver_zip": "310000",
        "receiver_mobile": "13900001111", "receiver_phone": "", "orders": [line],
    }


SHOP = {"sid": "8001", "cid": "14", "nick": "小店掌柜", "title": "阳光淘宝店", "desc": "只卖好茶",
        "bulletin": "元旦不休", "country": "中国", "state": "浙江省", "city": "杭州市",
        "district": "西湖区", "address": "文三路8号", "zip": "310012", "pic_path": "/logo.png",
        "created": "2020-01-01 08:00:00", "modified": "2026-12-01 08:00:00"}


class Bridge:
    def __init__(self):
        self.requests = []
        self.refunds = []  # every refund the shop has, read two a page
        self.trades = []
        self.delay = {}  # page_no -> seconds the reply waits
        self.lock = threading.Lock()
        self.server = ThreadingHTTPServer(("127.0.0.1", 0), self._handler())
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    @property
    def host(self):
        return "127.0.0.1:%d" % self.server.server_address[1]

    def start(self):
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def paths(self, path):
        with self.lock:
            return [r for r in self.requests if r[1] == path]

    def answer(self, method, path, query, body):
        with self.lock:
            self.requests.append((method, path, query, body))
        q = parse_qs(query, keep_blank_values=True)
        if path == "/lmr/generatekey":
            return {"GenerateKeyResult": {"axaccount": "acc9Z", "url": "http://127.0.0.1/"}}
        if path == "/lmr/taobao/shop/get":
            return {"shop_get_response": SHOP}
        if path == "/lmr/taobao/trades/get":
            return {"trade_fullinfo_get_response": {
                "total_results": str(len(self.trades)), "trades": self.trades}}
        if path == "/lmr/taobao/refunds/get":
            page = int((q.get("page_no") or ["1"])[0] or 1)
            size = int((q.get("page_size") or ["2"])[0] or 2)
            time.sleep(self.delay.get(page, 0))
            part = self.refunds[(page - 1) * size:page * size]
            return {"refunds_receive_get_response": {
                "total_results": str(len(self.refunds)), "refunds": part}}
        if path == "/lmr/taobao/logisticscompany/get":
            return {"logistics_companies_get_response": {"logistics_companies": {
                "logistics_company": [{"code": "YTO", "id": 101, "name": "圆通速递"},
                                      {"code": "ZTO", "id": 102, "name": "中通快递"}]}}}
        if path == "/lmr/taobao/trade/develiveraddress/update":
            return {"trade_shippingaddress_update_response": {"trade": {
                "tid": (q.get("tid") or [""])[0], "modified": "2026-12-28 08:00:00"}}}
        if path == "/lmr/taobao/trade/delivery":
            member = ("logistics_dummy_send_response" if (q.get("type") or [""])[0] == "virtual"
                      else "logistics_online_send_response")
            return {member: {"shipping": {"is_success": True}}}
        return {}

    def _handler(self):
        bridge = self

        class Handler(BaseHTTPRequestHandler):
            def _reply(self, method):
                parts = urlsplit(self.path)
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
                data = json.dumps(bridge.answer(method, parts.path, parts.query, body),
                                  ensure_ascii=False).encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", "application/json; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                try:
                    self.wfile.write(data)
                except BrokenPipeError:  # the program gave up or ended
                    pass

            def do_GET(self):
                self._reply("GET")

            def do_POST(self):
                self._reply("POST")

            def log_message(self, *args):
                pass

        return Handler
