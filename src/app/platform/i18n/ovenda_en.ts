<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AppLaunch</name>
    <message>
        <source>本机数据来自较新版本的应用，已另存一份，现以空白数据启动</source>
        <translation>The data on this device comes from a newer version of the app. It has been set aside and the app starts with empty data.</translation>
    </message>
    <message>
        <source>本机数据已损坏，已另存一份，现以空白数据启动</source>
        <translation>The data on this device is damaged. It has been set aside and the app starts with empty data.</translation>
    </message>
    <message>
        <source>无法写入本机数据，记录将不会保存</source>
        <translation>The app cannot write its data on this device; nothing will be saved.</translation>
    </message>
</context>
<context>
    <name>BannerCarousel</name>
    <message>
        <source>横幅 %1/%2</source>
        <translation>Banner %1/%2</translation>
    </message>
</context>
<context>
    <name>BondPhoneVC</name>
    <message>
        <source>绑定手机</source>
        <translation>Bind phone</translation>
    </message>
    <message>
        <source>绑定成功</source>
        <translation>Phone bound</translation>
    </message>
</context>
<context>
    <name>BondPhoneView</name>
    <message>
        <source>手机号：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>验证码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>绑定</source>
        <translation>Bind</translation>
    </message>
</context>
<context>
    <name>ChangePsdVC</name>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>两次输入的新密码不一致</source>
        <translation>The new passwords do not match</translation>
    </message>
    <message>
        <source>修改成功</source>
        <translation>Password changed</translation>
    </message>
</context>
<context>
    <name>ChangePsdView</name>
    <message>
        <source>当前密码：</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>请输入当前密码</source>
        <translation>Enter your current password</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New:</translation>
    </message>
    <message>
        <source>请输入您的新密码</source>
        <translation>Enter your new password</translation>
    </message>
    <message>
        <source>再次确认：</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>请输入再次输入您的新密码</source>
        <translation>Enter your new password again</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
</context>
<context>
    <name>CodeRequest</name>
    <message>
        <source>短信已发送，请注意查收!</source>
        <translation>Code sent by SMS. Please check your messages.</translation>
    </message>
</context>
<context>
    <name>DownloadManagerVC</name>
    <message>
        <source>下载管理</source>
        <translation>Downloads</translation>
    </message>
</context>
<context>
    <name>DownloadManagerView</name>
    <message>
        <source>还没有下载</source>
        <translation>No downloads yet</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>FileDownload</name>
    <message>
        <source>网络中断，下载已暂停</source>
        <translation>Connection lost, download paused</translation>
    </message>
    <message>
        <source>文件已更新，重新下载</source>
        <translation>The file has changed, downloading again</translation>
    </message>
    <message>
        <source>服务器拒绝了下载（%1）</source>
        <translation>The server refused the download (%1)</translation>
    </message>
    <message>
        <source>无法保存文件，存储空间可能已满，下载未完成</source>
        <translation>Cannot save the file; the disk may be full. Download not finished</translation>
    </message>
    <message>
        <source>网络中断，下载未能开始</source>
        <translation>Connection lost, the download did not start</translation>
    </message>
    <message>
        <source>无法确认文件已完整，下载已暂停</source>
        <translation>Cannot confirm the file is complete; download paused</translation>
    </message>
    <message>
        <source>存储空间不足：需要 %1，只剩 %2，未下载</source>
        <translation>Not enough storage: %1 needed, %2 free. Not downloaded</translation>
    </message>
    <message>
        <source>文件校验失败，已删除下载的文件</source>
        <translation>The file failed its check and was deleted</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>取消下载</source>
        <translation>Cancel download</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>服务器无法继续这次下载</source>
        <translation>The server cannot go on with this download</translation>
    </message>
</context>
<context>
    <name>FirstView</name>
    <message>
        <source>海量手游 折扣畅玩</source>
        <translation>Loads of mobile games at a discount</translation>
    </message>
    <message>
        <source>热门手游一网打尽，超低折扣天天有</source>
        <translation>All the popular mobile games, with deep discounts every day</translation>
    </message>
    <message>
        <source>H5小游戏 即点即玩</source>
        <translation>H5 games: tap and play</translation>
    </message>
    <message>
        <source>无需下载安装，点开就能畅快开玩</source>
        <translation>Nothing to download or install: open one and play</translation>
    </message>
    <message>
        <source>礼包开服 一手掌握</source>
        <translation>Gift packs and new servers at a glance</translation>
    </message>
    <message>
        <source>独家礼包免费领，新服开启早知道</source>
        <translation>Claim exclusive gift packs for free, and know when new servers open</translation>
    </message>
    <message>
        <source>立即体验</source>
        <translation>Try it now</translation>
    </message>
</context>
<context>
    <name>ForgetPsdVC</name>
    <message>
        <source>找回密码</source>
        <translation>Recover password</translation>
    </message>
    <message>
        <source>密码已找回，请重新登录！</source>
        <translation>Password reset. Please log in again.</translation>
    </message>
</context>
<context>
    <name>ForgetPsdView</name>
    <message>
        <source>tips：只有绑定手机号的账号才可以找回密码哦！</source>
        <translation>Tip: only accounts with a bound phone can recover their password.</translation>
    </message>
    <message>
        <source>您的账号：</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>请输入您的用户名</source>
        <translation>Enter your user name</translation>
    </message>
    <message>
        <source>验证码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New:</translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation>Enter a new password</translation>
    </message>
    <message>
        <source>重置密码</source>
        <translation>Reset password</translation>
    </message>
</context>
<context>
    <name>GameDetailView</name>
    <message>
        <source>暂无游戏信息</source>
        <translation>No game information yet</translation>
    </message>
    <message>
        <source>相关礼包</source>
        <translation>Gift packs</translation>
    </message>
    <message>
        <source>截图 %1</source>
        <translation>Screenshot %1</translation>
    </message>
</context>
<context>
    <name>GameDownload</name>
    <message>
        <source>下载</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>下载中</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>取消下载</source>
        <translation>Cancel download</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
</context>
<context>
    <name>GameRow</name>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>GameRowCell</name>
    <message>
        <source>%1折</source>
        <translation>pay %1/10</translation>
    </message>
    <message>
        <source>减%1%</source>
        <translation>%1% off</translation>
    </message>
</context>
<context>
    <name>GameRowFrame</name>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>GenreView</name>
    <message>
        <source>全部类型</source>
        <translation>All genres</translation>
    </message>
</context>
<context>
    <name>GetGiftVC</name>
    <message>
        <source>游戏礼包</source>
        <translation>Gift packs</translation>
    </message>
</context>
<context>
    <name>GiftClaim</name>
    <message>
        <source>您还没有登录，请登录后在来领取吧！</source>
        <translation>You are not logged in. Please log in to claim it.</translation>
    </message>
    <message>
        <source>礼包领取成功，兑换码---</source>
        <translation>Gift pack claimed. Code: </translation>
    </message>
</context>
<context>
    <name>GiftView</name>
    <message>
        <source>领取</source>
        <translation>Claim</translation>
    </message>
    <message>
        <source>领取 %1</source>
        <translation>Claim %1</translation>
    </message>
</context>
<context>
    <name>H5GameDetailView</name>
    <message>
        <source>%1 | 即点即玩</source>
        <translation>%1 | Play now</translation>
    </message>
    <message>
        <source>开始玩</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>大家都在玩</source>
        <translation>Popular</translation>
    </message>
</context>
<context>
    <name>H5GameRow</name>
    <message>
        <source>开始</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>H5PlayerVC</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>您确定要退出游戏吗？</source>
        <translation>Leave the game?</translation>
    </message>
    <message>
        <source>执意离去</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>再玩会儿</source>
        <translation>Keep playing</translation>
    </message>
</context>
<context>
    <name>HTTP</name>
    <message>
        <source>加载中...</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>获取网络数据失败</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>获取网络数据失败，请检查您的手机的网络。</source>
        <translation>Could not load data. Please check your network connection.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>获取网络数据失败，请检查您的网络</source>
        <translation>Could not load data. Please check your network.</translation>
    </message>
</context>
<context>
    <name>HomeShare</name>
    <message>
        <source>请先安装微信</source>
        <translation>Please install WeChat first.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>游戏</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>请输入关键字</source>
        <translation>Search games</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>手游</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>搜索游戏</source>
        <translation>Search games</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <source>图片 %1</source>
        <translation>Picture %1</translation>
    </message>
    <message>
        <source>关闭图片 %1</source>
        <translation>Close picture %1</translation>
    </message>
</context>
<context>
    <name>LoginVC</name>
    <message>
        <source>登录失败，请稍后再试</source>
        <translation>Login failed, please try again later</translation>
    </message>
    <message>
        <source>注册成功，请登录</source>
        <translation>Registered, please log in</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <source>请输入账户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>忘记密码？</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>请再次输入密码</source>
        <translation>Password again</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>游戏</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>开服</source>
        <translation>Servers</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Me</translation>
    </message>
</context>
<context>
    <name>MineVC</name>
    <message>
        <source>未登录</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>未绑定</source>
        <translation>No phone bound</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>当前版本：%1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>已绑定</source>
        <translation>Phone bound</translation>
    </message>
    <message>
        <source>钱包功能即将推出，请耐心等待</source>
        <translation>The wallet is coming soon. Thank you for your patience.</translation>
    </message>
    <message>
        <source>您还未登录账号，请先登录在修改密码！</source>
        <translation>Please log in before changing your password.</translation>
    </message>
    <message>
        <source>您还未登录账号，请先登录在绑定手机号！</source>
        <translation>Please log in before binding a phone.</translation>
    </message>
    <message>
        <source>您已绑定手机号！无需重新绑定</source>
        <translation>Your phone is already bound.</translation>
    </message>
    <message>
        <source>清理缓存(%1M)</source>
        <translation>Clear cache (%1 MB)</translation>
    </message>
    <message>
        <source>清理缓存(%1K)</source>
        <translation>Clear cache (%1 KB)</translation>
    </message>
    <message>
        <source>无法打开QQ，请安装QQ后再联系客服</source>
        <translation>Cannot open QQ. Please install QQ to contact support.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认退出吗？</source>
        <translation>Log out?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MineView</name>
    <message>
        <source>我的钱包</source>
        <translation>My wallet</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>绑定手机</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>我的礼包</source>
        <translation>My gift packs</translation>
    </message>
    <message>
        <source>清理缓存</source>
        <translation>Clear cache</translation>
    </message>
    <message>
        <source>礼包领取</source>
        <translation>Gift packs</translation>
    </message>
    <message>
        <source>意见反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>联系客服</source>
        <translation>Contact support</translation>
    </message>
    <message>
        <source>下载管理</source>
        <translation>Downloads</translation>
    </message>
</context>
<context>
    <name>MyGiftCell</name>
    <message>
        <source>已过期</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>复制 %1 的激活码</source>
        <translation>Copy the code of %1</translation>
    </message>
</context>
<context>
    <name>MyGiftVC</name>
    <message>
        <source>我的礼包</source>
        <translation>My gift packs</translation>
    </message>
    <message>
        <source>激活码已复制到剪切板</source>
        <translation>Code copied to the clipboard</translation>
    </message>
    <message>
        <source>礼包有效期：</source>
        <translation>Valid until: </translation>
    </message>
    <message>
        <source>激活码：</source>
        <translation>Code: </translation>
    </message>
</context>
<context>
    <name>NavBar</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>OfflineCatalogue</name>
    <message>
        <source>M月d日 </source>
        <translation>MMM d </translation>
    </message>
    <message>
        <source>yyyy年M月d日 </source>
        <translation>MMM d yyyy </translation>
    </message>
    <message>
        <source>网络不可用，显示的是 %1 的内容</source>
        <translation>Offline: showing what was loaded at %1</translation>
    </message>
</context>
<context>
    <name>OpenServerView</name>
    <message>
        <source>开服</source>
        <translation>Servers</translation>
    </message>
    <message>
        <source>手游</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>今日开服</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>明日开服</source>
        <translation>Tomorrow</translation>
    </message>
</context>
<context>
    <name>OpeningReminders</name>
    <message>
        <source>已取消开服提醒</source>
        <translation>Reminder cancelled</translation>
    </message>
    <message>
        <source>该服已开服</source>
        <translation>This server is already open</translation>
    </message>
    <message>
        <source>已设置开服提醒</source>
        <translation>Reminder set</translation>
    </message>
    <message>
        <source>《%1》%2服 已开服</source>
        <translation>%1: server %2 is now open</translation>
    </message>
    <message>
        <source>开服提醒</source>
        <translation>Server opening</translation>
    </message>
</context>
<context>
    <name>OperServerCell</name>
    <message>
        <source>%1服</source>
        <translation>Server %1</translation>
    </message>
</context>
<context>
    <name>OperServerRow</name>
    <message>
        <source>%1，%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>取消开服提醒 %1</source>
        <translation>Cancel opening reminder for %1</translation>
    </message>
    <message>
        <source>开服提醒 %1</source>
        <translation>Opening reminder for %1</translation>
    </message>
</context>
<context>
    <name>PlayH5GameVC</name>
    <message>
        <source>游戏已退出</source>
        <translation>The game has ended</translation>
    </message>
</context>
<context>
    <name>PlayedStrip</name>
    <message>
        <source>我玩过的：</source>
        <translation>Played:</translation>
    </message>
    <message>
        <source>点我清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清空玩过的游戏</source>
        <translation>Clear played games</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <source>退出游戏</source>
        <translation>Quit game</translation>
    </message>
</context>
<context>
    <name>QQApiInterface</name>
    <message>
        <source>发送失败</source>
        <translation>Sending failed</translation>
    </message>
    <message>
        <source>未安装手Q</source>
        <translation>QQ is not installed</translation>
    </message>
    <message>
        <source>API接口不支持</source>
        <translation>Not supported by this QQ</translation>
    </message>
    <message>
        <source>发送参数错误</source>
        <translation>Invalid share request</translation>
    </message>
    <message>
        <source>App未注册</source>
        <translation>App not registered</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RefreshableList</name>
    <message>
        <source>松开立即刷新</source>
        <translation>Release to refresh</translation>
    </message>
    <message>
        <source>下拉刷新</source>
        <translation>Pull to refresh</translation>
    </message>
    <message>
        <source>没有更多了</source>
        <translation>No more</translation>
    </message>
    <message>
        <source>松开立即加载</source>
        <translation>Release to load more</translation>
    </message>
    <message>
        <source>上拉加载更多</source>
        <translation>Pull up to load more</translation>
    </message>
</context>
<context>
    <name>RegisterSuccess</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>请输入搜索内容</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>开始搜索</source>
        <translation>Start search</translation>
    </message>
</context>
<context>
    <name>SearchHistoryPanel</name>
    <message>
        <source>清空历史</source>
        <translation>Clear history</translation>
    </message>
</context>
<context>
    <name>SearchVC</name>
    <message>
        <source>没有更多了</source>
        <translation>No more</translation>
    </message>
    <message>
        <source>没有游戏类型分类</source>
        <translation>No genres available</translation>
    </message>
</context>
<context>
    <name>SearchView</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>手游</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>最新</source>
        <translation>Newest</translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>字母</source>
        <translation>A–Z</translation>
    </message>
    <message>
        <source>热门游戏：</source>
        <translation>Popular games:</translation>
    </message>
    <message>
        <source>搜索结果，共 %1 个</source>
        <translation>Search results, %1 in all</translation>
    </message>
</context>
<context>
    <name>SecretField</name>
    <message>
        <source>隐藏 %1</source>
        <translation>Hide %1</translation>
    </message>
    <message>
        <source>显示 %1</source>
        <translation>Show %1</translation>
    </message>
</context>
<context>
    <name>ServerController</name>
    <message>
        <source>输入的内容过长，无法发送</source>
        <translation>The text is too long to send</translation>
    </message>
</context>
<context>
    <name>ShareView</name>
    <message>
        <source>微信朋友圈</source>
        <translation>Moments</translation>
    </message>
    <message>
        <source>微信</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>手机QQ</source>
        <translation>QQ</translation>
    </message>
    <message>
        <source>QQ空间</source>
        <translation>Qzone</translation>
    </message>
</context>
<context>
    <name>SmsCountdown</name>
    <message>
        <source>验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>SortView</name>
    <message>
        <source>从高到低</source>
        <translation>High to low</translation>
    </message>
    <message>
        <source>从低到高</source>
        <translation>Low to high</translation>
    </message>
</context>
<context>
    <name>SuggestVC</name>
    <message>
        <source>意见反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>反馈内容过长，请精简后再提交</source>
        <translation>Your feedback is too long. Please shorten it.</translation>
    </message>
    <message>
        <source>提交成功</source>
        <translation>Submitted</translation>
    </message>
</context>
<context>
    <name>SuggestView</name>
    <message>
        <source>*联系方式（必填QQ号、手机号码）</source>
        <translation>*Contact (required: QQ number and phone)</translation>
    </message>
    <message>
        <source>请输入您的QQ号</source>
        <translation>Your QQ number</translation>
    </message>
    <message>
        <source>请输入您的手机号</source>
        <translation>Your phone number</translation>
    </message>
    <message>
        <source>*意见反馈（必填-至少20个字符）</source>
        <translation>*Feedback (required, at least 20 characters)</translation>
    </message>
    <message>
        <source>请输入您想提出的意见或建议。
您的回馈是我们前进的动力。
谢谢！</source>
        <translation>Tell us your ideas or suggestions.
Your feedback helps us improve.
Thank you!</translation>
    </message>
    <message>
        <source>还可输入 %1 字</source>
        <translation>%1 characters left</translation>
    </message>
    <message>
        <source>反馈内容过长，请精简后再提交</source>
        <translation>Your feedback is too long. Please shorten it.</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
</context>
<context>
    <name>UnreachablePage</name>
    <message>
        <source>无法连接到服务器</source>
        <translation>Cannot connect to the server</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>UpdatePrompt</name>
    <message>
        <source>版本更新</source>
        <translation>Update available</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>取消更新</source>
        <translation>Cancel update</translation>
    </message>
    <message>
        <source>下次更新</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>UserHelper</name>
    <message>
        <source>自动登录未成功，仍使用上次的登录</source>
        <translation>Automatic login did not succeed; you stay logged in from last time.</translation>
    </message>
</context>
<context>
    <name>UserSecrets</name>
    <message>
        <source>无法保存登录信息，下次需要重新登录</source>
        <translation>Your login could not be saved; you will need to log in again next time.</translation>
    </message>
    <message>
        <source>无法读取登录信息，请重新登录</source>
        <translation>Your saved login could not be read; please log in again.</translation>
    </message>
</context>
</TS>
