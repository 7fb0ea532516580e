// Mixes a texture with the fog colour S by the amount Zb.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(mix(c.rgb, S.rgb, Zb * S.a), c.a);
}
