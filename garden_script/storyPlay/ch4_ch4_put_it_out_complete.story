function RunScript()
	SetBirdToPoint("reza", {x = "7350", y = "5150", skin = "apron", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "7500", y = "4950", time = "1", canvScale = "0.65", delay = "1"})
	PlayAnimation("reza", {animation = "DL_perspiration1", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "BirdText_ch4_put_it_out_1", delay = "2"})
	StartDrama("reza", {id = "ch4_put_it_out"})
	AddLastAction()
end
