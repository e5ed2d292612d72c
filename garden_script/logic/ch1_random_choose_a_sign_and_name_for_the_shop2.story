function RunScript()
	WalkToPoint("reza1", {x = "4950", y = "6050", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza1", {text = "AiTalk_ch1_random_choose_a_sign_and_name_for_the_shop_talk_2", delay = "2.5"})
	PlayAnimation("reza1", {animation = "DR_clean", loop = "-1", delay = "2.5", skin = "default", dir = "1", name = "reza1"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
